// SPDX-License-Identifier: MIT
// The forms connect their signals to handlers by name, which the compiler
// cannot check: a handler renamed in its header and source only would leave
// its menu entry dead. Every connection the forms make is looked up here.
#include "FormConnections.h"

#include <QMetaObject>
#include <QTest>

class FormConnectionsTest : public QObject {
    Q_OBJECT

private slots:
    void everyConnectionFindsItsSignalAndHandler_data();
    void everyConnectionFindsItsSignalAndHandler();
};

void FormConnectionsTest::everyConnectionFindsItsSignalAndHandler_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(std::size(FormConnections)); ++i) {
        const FormConnection &c = FormConnections[i];
        QTest::addRow("%s %s %s", c.form, c.sender, c.slot) << i;
    }
}

void FormConnectionsTest::everyConnectionFindsItsSignalAndHandler()
{
    QFETCH(int, index);
    const FormConnection &c = FormConnections[index];
    const QByteArray signal = QMetaObject::normalizedSignature(c.signal);
    const QByteArray slot = QMetaObject::normalizedSignature(c.slot);
    const QString where = QStringLiteral("%1 connects %2's %3 to %4::%5")
                              .arg(c.form, c.sender, c.signal, c.receiverClass->className(), c.slot);
    QVERIFY2(c.senderClass->indexOfSignal(signal) >= 0,
        qPrintable(where + QStringLiteral(", but %1 has no signal %2").arg(c.senderClass->className(), c.signal)));
    QVERIFY2(c.receiverClass->indexOfSlot(slot) >= 0,
        qPrintable(where + QStringLiteral(", but %1 has no handler %2").arg(c.receiverClass->className(), c.slot)));
    QVERIFY2(QMetaObject::checkConnectArgs(signal, slot),
        qPrintable(where + QStringLiteral(", whose arguments differ")));
}

QTEST_APPLESS_MAIN(FormConnectionsTest)
#include "FormConnectionsTest.moc"
