// Any bytes as one burst on the main port, dispatched with a recording view.
// Invariants: MessageBuffer is empty afterwards; at most one of the three message
// kinds is shown, the one the first two bytes name, with the right tail or version.
//
// A version reply starts a full upload, whose waits run the event loop for at least a
// round (1 to 2 ms) per exchange. So the upload is left off for most inputs, which
// then cost microseconds, and turned on for a sample of about one in kUploadSample.
// There the main port is a device that answers the upload at once like a controller
// would: each request written to it puts a 496-byte block into ResponseBuffer. The
// blocks are the input after its first two bytes, repeated; a last byte below 8 makes
// the answer to that exchange (0 the system block, 1..7 the pages) one byte too long,
// which fails the upload there without a wait running out. Such an input takes about
// 10 ms, nearly all of it spent asleep in the waits, and the upload is checked as
// well: the set holds what the blocks said.
#include "fuzz_check.h"
#include "params/blocks.h"
#include "protocol/controller.h"
#include "protocol/controller_view.h"
#include "protocol/protocol_texts.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>

using namespace hb362;

namespace {

// Version inputs that also run the upload: about one in this many.
constexpr uint32_t kUploadSample = 256;

class RecordingView : public ControllerView {
  public:
    void reset() {
        shown.clear();
        messages.clear();
        locks.clear();
        uploadedShown = 0;
    }

    QStringList shown; // "ir …", "wall …", "version …"
    QStringList messages;
    QList<bool> locks;
    int uploadedShown = 0;

    // Records the controller's reports; a download never starts in a dispatch.
    void listen(Controller& c) {
        QObject::connect(&c, &Controller::uploadedSetReady, [this] { ++uploadedShown; });
        QObject::connect(&c, &Controller::downloadRefused,
                         [](const UnsendableCode&) { FUZZ_CHECK(!"no download in a dispatch"); });
        QObject::connect(&c, &Controller::infraredCode,
                         [this](const QString& tail) { shown << QStringLiteral("ir ") + tail; });
        QObject::connect(&c, &Controller::wallPanelCode,
                         [this](const QString& tail) { shown << QStringLiteral("wall ") + tail; });
        QObject::connect(&c, &Controller::versionReceived, [this](const QString& version) {
            shown << QStringLiteral("version ") + version;
        });
    }

    void showMessage(const QString& text) override { messages << text; }
    void showDetectionWindow(Detector&) override { FUZZ_CHECK(!"no detection in a dispatch"); }
    void SetControlsEnabled(bool enabled) override { locks << enabled; }
};

// The controller's side of the upload, as the main port: each request that finds
// ResponseBuffer cleared is answered with the next block, before the wait for it
// begins. Nothing is ever there to read.
class AnsweringDevice : public QIODevice {
  public:
    explicit AnsweringDevice(ReceiveBuffers& buffers) : buffers_(buffers) {
        open(QIODevice::ReadWrite);
    }
    void setAnswers(QList<QByteArray> answers) { answers_ = std::move(answers); }

  protected:
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char*, qint64 size) override {
        if (buffers_.ResponseBuffer().isEmpty() && !answers_.isEmpty())
            buffers_.appendResponse(answers_.takeFirst());
        return size;
    }

  private:
    ReceiveBuffers& buffers_;
    QList<QByteArray> answers_;
};

// One controller for the whole run, as in the program; it is never destroyed.
struct Harness {
    ParameterSet set;
    RecordingView view;
    Controller controller{set, view};
    AnsweringDevice device{controller.buffers()};
    Harness() {
        view.listen(controller);
        controller.mainPort().useDevice(&device);
    }
};

Harness& harness() {
    static Harness* h = new Harness;
    return *h;
}

// Byte text written out here, independently of the transport's own formatting.
QString byteTextOf(const QByteArray& bytes) {
    return bytes.isEmpty() ? QString()
                           : QString::fromLatin1(bytes.toHex(' ').toUpper()) + QLatin1Char(' ');
}

QString compactOf(const QByteArray& block) {
    return QString::fromLatin1(block.toHex().toUpper());
}

// The ASCII characters of a text, in order: a version byte above 7F may show as any
// character that is not ASCII, or not at all.
QString asciiOnly(const QString& text) {
    QString ascii;
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            ascii += c;
    }
    return ascii;
}

bool startsWith(const QByteArray& bytes, unsigned char second) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xF5 &&
           static_cast<unsigned char>(bytes[1]) == second;
}

// The blocks the controller answers an upload with: the payload repeated.
QByteArray blockOf(const QByteArray& payload, int k) {
    QByteArray block(kBlockBytes, '\0');
    if (!payload.isEmpty()) {
        for (int i = 0; i < kBlockBytes; ++i)
            block[i] = payload[(qsizetype(k) * kBlockBytes + i) % payload.size()];
    }
    return block;
}

void checkUpload(const QByteArray& bytes, const ParameterValues& before, int failAt) {
    const Harness& h = harness();
    const QByteArray payload = bytes.mid(2);
    FUZZ_CHECK((h.view.locks == QList<bool>{false, true}));
    const bool ok = failAt < 0;
    FUZZ_CHECK_EQ(h.view.messages, QStringList{ok ? texts::kUploadOk : texts::kUploadFailed});
    FUZZ_CHECK_EQ(h.view.uploadedShown, ok ? 1 : 0);

    ParameterValues expected = before;
    if (failAt != 0) {
        const SystemBlockContent system = parseSystemBlock(compactOf(blockOf(payload, 0)));
        expected.baudRates = system.baudRates;
        expected.serialFlag = system.serialFlag.value_or(before.serialFlag);
        expected.keyboardFlag = system.keyboardFlag.value_or(before.keyboardFlag);
        const int lastPage = ok ? kPages : failAt - 1;
        for (int page = 1; page <= lastPage; ++page) {
            const auto codes = parsePageBlock(compactOf(blockOf(payload, page)));
            for (int e = 1; e <= kEntries; ++e)
                expected.code(e, page) = codes[e - 1];
        }
    }
    FUZZ_CHECK(h.set.values() == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv); // the waits need an event loop
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    Harness& h = harness();
    const bool version = startsWith(bytes, 0xBB);
    const bool upload = version && fuzzSampled(data, size, kUploadSample);
    h.controller.setUploadOnVersionReply(upload);

    int failAt = -1;
    QList<QByteArray> answers;
    if (upload) {
        const auto last = static_cast<unsigned char>(bytes.back());
        failAt = last <= kPages ? last : -1;
        for (int k = 0; k <= kPages; ++k) {
            answers << blockOf(bytes.mid(2), k);
            if (k == failAt) {
                answers.back() += '\0'; // one byte too many: the exchange fails at once
                break;
            }
        }
    }
    h.view.reset();
    h.device.setAnswers(answers);
    h.controller.buffers().clearResponse();
    const ParameterValues before = h.set.values();

    h.controller.buffers().appendMessage(bytes);
    h.controller.DispatchMessages();

    FUZZ_CHECK(h.controller.buffers().MessageBuffer().isEmpty());
    FUZZ_CHECK(h.view.shown.size() <= 1);
    const QString text = byteTextOf(bytes);
    if (startsWith(bytes, 0x77)) {
        FUZZ_CHECK_EQ(h.view.shown, QStringList{QStringLiteral("ir ") + text.mid(6)});
    } else if (startsWith(bytes, 0x88)) {
        FUZZ_CHECK_EQ(h.view.shown, QStringList{QStringLiteral("wall ") + text.mid(6)});
    } else if (version) {
        FUZZ_CHECK_EQ(h.view.shown.size(), 1);
        const QString shown = h.view.shown.front();
        FUZZ_CHECK(shown.startsWith(QStringLiteral("version ")));
        const QString versionText = shown.mid(8);
        FUZZ_CHECK(versionText.size() <= bytes.size() - 2);
        FUZZ_CHECK_EQ(asciiOnly(versionText), asciiOnly(QString::fromLatin1(bytes.mid(2))));
        if (upload)
            checkUpload(bytes, before, failAt);
    } else {
        FUZZ_CHECK(h.view.shown.isEmpty());
    }
    if (!upload) {
        FUZZ_CHECK(h.view.locks.isEmpty() && h.view.messages.isEmpty());
        FUZZ_CHECK(h.set.values() == before);
    }
    return 0;
}
