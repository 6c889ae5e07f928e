// SPDX-License-Identifier: MIT
// Closed standard streams are opened on the null device, so the next file
// opened cannot take their numbers; open ones are left as they are.
#include "StandardStreams.h"

#include <QTest>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isNullDevice(int fd)
{
    struct stat opened { };
    struct stat null { };
    return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode)
        && opened.st_rdev == null.st_rdev;
}

// The identity of what FD is open on.
std::pair<dev_t, ino_t> identity(int fd)
{
    struct stat opened { };
    fstat(fd, &opened);
    return {opened.st_dev, opened.st_ino};
}

} // namespace

class StandardStreamsTest : public QObject {
    Q_OBJECT

private slots:
    void closedOnesGoToTheNullDevice_data();
    void closedOnesGoToTheNullDevice();
};

void StandardStreamsTest::closedOnesGoToTheNullDevice_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("stderr") << QList<int>{2};
    QTest::newRow("stdout and stderr") << QList<int>{1, 2};
    QTest::newRow("all three") << QList<int>{0, 1, 2};
    QTest::newRow("stdin") << QList<int>{0};
    QTest::newRow("none") << QList<int>{};
}

void StandardStreamsTest::closedOnesGoToTheNullDevice()
{
    QFETCH(QList<int>, closed);
    // The test's own streams, kept apart and put back before any check speaks.
    std::array<int, 3> saved{};
    std::array<std::pair<dev_t, ino_t>, 3> before{};
    for (int fd = 0; fd < 3; ++fd) {
        saved[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        before[fd] = identity(fd);
    }
    for (const int fd : closed)
        close(fd);

    openStandardStreams();
    std::array<bool, 3> isOpen{}, onNull{}, unchanged{};
    for (int fd = 0; fd < 3; ++fd) {
        isOpen[fd] = fcntl(fd, F_GETFD) != -1;
        onNull[fd] = isNullDevice(fd);
        unchanged[fd] = identity(fd) == before[fd];
    }
    const int next = open("/dev/null", O_RDONLY);
    close(next);

    for (int fd = 0; fd < 3; ++fd) {
        dup2(saved[fd], fd);
        close(saved[fd]);
    }
    for (int fd = 0; fd < 3; ++fd) {
        QVERIFY2(isOpen[fd], qPrintable(QStringLiteral("fd %1 is closed").arg(fd)));
        if (closed.contains(fd))
            QVERIFY2(
                onNull[fd], qPrintable(QStringLiteral("fd %1 is not on the null device").arg(fd)));
        else
            QVERIFY2(unchanged[fd], qPrintable(QStringLiteral("fd %1 was replaced").arg(fd)));
    }
    QVERIFY(next > 2);
}

QTEST_APPLESS_MAIN(StandardStreamsTest)
#include "StandardStreamsTest.moc"
