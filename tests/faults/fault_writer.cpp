// The child that kill_during_write_test shoots: it replaces one file over and over
// with the program's own writers, switching between two contents, until it is
// killed. It prints "writing" before its first write.
//
//   fault_writer parameter TARGET A.HB362 B.HB362
//       saves the sets of B, A, B, ... to TARGET as the save button does
//   fault_writer settings TARGET KEY VALUE_A VALUE_B
//       sets KEY to VALUE_B, VALUE_A, VALUE_B, ... in TARGET as a rename does
#include "params/parameter_file.h"
#include "params/settings_file.h"

#include <QString>
#include <cstdio>

using namespace hb362;

namespace {

int usage() {
    std::fputs("usage: fault_writer parameter TARGET A B | settings TARGET KEY VALUE_A VALUE_B\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (mode == u"parameter" && argc == 5) {
        const QString target = QString::fromLocal8Bit(argv[2]);
        QString texts[2];
        for (int i = 0; i < 2; ++i) {
            ParameterValues values;
            if (readParameterFileAt(QString::fromLocal8Bit(argv[3 + i]), values) != LoadStatus::Ok)
                return usage();
            texts[i] = composeParameterFile(values);
        }
        std::puts("writing");
        std::fflush(stdout);
        for (unsigned n = 1;; ++n) {
            if (!WriteTextFile(target, texts[n % 2]))
                return 1;
        }
    }
    if (mode == u"settings" && argc == 6) {
        const QString target = QString::fromLocal8Bit(argv[2]);
        const QString key = QString::fromLocal8Bit(argv[3]);
        const QString values[2] = {QString::fromLocal8Bit(argv[4]),
                                   QString::fromLocal8Bit(argv[5])};
        std::puts("writing");
        std::fflush(stdout);
        for (unsigned n = 1;; ++n) {
            if (!WriteSetting(target, key, values[n % 2]))
                return 1;
        }
    }
    return usage();
}
