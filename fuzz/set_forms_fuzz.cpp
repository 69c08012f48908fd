// Any bytes as a set in JSON and in CSV. Invariants: reading ends with a set or a
// reason, never both; an accepted set holds only texts a parameter file can hold, and
// written out again in either form it reads back unchanged. The last, writing and
// reading a whole set twice more, runs for a sample of the inputs.
#include "fuzz_check.h"
#include "params/set_csv.h"
#include "params/set_fields.h"
#include "params/set_json.h"

using namespace hb362;

namespace {

// Inputs whose accepted sets are also written out and read back: about one in this many.
constexpr uint32_t kRoundTripSample = 4;

void checkAccepted(const SetRead& read, bool roundTrip) {
    FUZZ_CHECK(read.values.has_value() == read.error.isEmpty());
    if (!read.values)
        return;
    const ParameterValues& values = *read.values;
    for (const QString& baud : values.baudRates)
        FUZZ_CHECK(fileTextProblem(baud).isEmpty());
    for (int page = 1; page <= kPages; ++page)
        for (int entry = 1; entry <= kEntries; ++entry)
            FUZZ_CHECK(fileTextProblem(values.code(entry, page)).isEmpty());
    FUZZ_CHECK(isValidFlag(values.serialFlag) && isValidFlag(values.keyboardFlag));
    if (!roundTrip)
        return;
    const EntryNames names = defaultEntryCaptions();
    const SetRead json = setFromJson(setToJson(values, names));
    FUZZ_CHECK(json.values && *json.values == values);
    const SetRead csv = setFromCsv(setToCsv(values, names));
    FUZZ_CHECK(csv.values && *csv.values == values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const bool roundTrip = fuzzSampled(data, size, kRoundTripSample);
    checkAccepted(setFromJson(bytes), roundTrip);
    checkAccepted(setFromCsv(bytes), roundTrip);
    return 0;
}
