// Room files made to hurt: an object of a few hundred thousand members, and texts
// that a lenient reader would take for something they are not.
#include "cli_run.h"
#include "params/json_reader.h"
#include "params/set_json.h"
#include "temp_work_dir.h"
#include "test_main.h"

#include <QTest>

using namespace hb362;

namespace {

// {"m0": 0, "m1": 0, ...}: every name different, so none may be refused as a twin.
QByteArray objectOfMembers(int count, const char* prefix = "m") {
    QByteArray bytes = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            bytes += ',';
        bytes += '"' + QByteArray(prefix) + QByteArray::number(i) + "\":0";
    }
    return bytes + '}';
}

} // namespace

class HostileTextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Looking each name up among the members read so far would take many minutes
    // for this many; the test's time limit stands guard.
    void manyMembersAreReadInLinearTime() {
        const int count = 400000;
        const JsonRead read = readJson(objectOfMembers(count));
        QVERIFY2(read.value, qPrintable(read.error.what));
        QCOMPARE(read.value->members.size(), count);
        QCOMPARE(read.value->members.last().first, QStringLiteral("m399999"));

        // A twin is still found, however far apart the two are.
        QByteArray twin = objectOfMembers(count);
        twin.chop(1);
        twin += ",\"m17\":1}";
        const JsonRead twice = readJson(twin);
        QVERIFY(!twice.value);
        QCOMPARE(twice.error.what, QStringLiteral("the member \"m17\" appears twice"));
    }

    // A room file names no member the form does not have: the first unknown one
    // ends the reading, wherever it stands.
    void anUnknownMemberIsRefusedAtOnce() {
        const int count = 1200000; // just under the 16 MiB a room file may have
        const SetRead read = setFromJson(objectOfMembers(count, "bauds_"));
        QVERIFY(!read.values);
        QCOMPARE(read.error,
                 QStringLiteral("$.bauds_0 (line 1): this form has no member \"bauds_0\""));

        test::TempWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("huge.json"), objectOfMembers(count)));
        const test::CliRun run =
            test::runCli({QStringLiteral("show"), QStringLiteral("huge.json")});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("$.m0 (line 1): this form has no member \"m0\"")),
                 qPrintable(run.err.left(500)));
    }
};

HB362_QTEST(HostileTextsTest)
#include "hostile_texts_test.moc"
