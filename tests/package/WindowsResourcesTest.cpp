// SPDX-License-Identifier: MIT
// Reads the Windows resources back out of the linked executable, or, where
// there is none, out of what windres compiled from the resource script.
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

namespace {

constexpr quint16 TypeIcon = 3;
constexpr quint16 TypeGroupIcon = 14;
constexpr quint16 TypeManifest = 24;

struct Resource {
    quint16 type = 0; // ordinal types and names only; named ones are left at 0
    quint16 id = 0;
    QByteArray data;
};

quint16 word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Reads an ordinal (0xFFFF, id) or skips a zero-terminated UTF-16 name.
quint16 readNameOrOrdinal(const QByteArray &bytes, int &at)
{
    if (word(bytes, at) == 0xFFFF) {
        const quint16 ordinal = word(bytes, at + 2);
        at += 4;
        return ordinal;
    }
    while (word(bytes, at) != 0)
        at += 2;
    at += 2;
    return 0;
}

// The entries of a .res file: a header per entry, each entry DWORD-aligned.
QList<Resource> readResources(const QByteArray &bytes)
{
    QList<Resource> resources;
    int at = 0;
    while (at + 8 <= bytes.size()) {
        const int dataSize = int(dword(bytes, at));
        const int headerSize = int(dword(bytes, at + 4));
        int field = at + 8;
        Resource resource;
        resource.type = readNameOrOrdinal(bytes, field);
        resource.id = readNameOrOrdinal(bytes, field);
        resource.data = bytes.mid(at + headerSize, dataSize);
        if (dataSize > 0)
            resources.append(resource);
        at = (at + headerSize + dataSize + 3) & ~3;
    }
    return resources;
}

const Resource *find(const QList<Resource> &resources, quint16 type, quint16 id)
{
    for (const Resource &r : resources)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

// Every element of the manifest, by its path from the root, with its attributes and text.
struct Element {
    QHash<QString, QString> attributes;
    QString text;
};

QMultiHash<QString, Element> readManifest(const QByteArray &xml)
{
    QMultiHash<QString, Element> elements;
    QXmlStreamReader reader(xml);
    QStringList path;
    QList<Element> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            Element element;
            for (const QXmlStreamAttribute &a : reader.attributes())
                element.attributes.insert(a.name().toString(), a.value().toString());
            open.append(element);
        } else if (reader.isCharacters() && !open.isEmpty()) {
            open.last().text += reader.text().toString().trimmed();
        } else if (reader.isEndElement()) {
            elements.insert(path.join(QLatin1Char('/')), open.takeLast());
            path.removeLast();
        }
    }
    if (reader.hasError())
        qWarning() << "manifest:" << reader.errorString();
    return elements;
}

} // namespace

class WindowsResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void manifestEntry_data();
    void manifestEntry();
    void supportsVistaTo10();
    void iconHoldsSixSizes();

private:
    QList<Resource> resources;
    QMultiHash<QString, Element> manifest;
};

void WindowsResourcesTest::initTestCase()
{
    QFile file(QStringLiteral(VERDANIA_RES));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    resources = readResources(file.readAll());
    const Resource *manifestResource = find(resources, TypeManifest, 1);
    QVERIFY2(manifestResource, "no manifest with id 1");
    manifest = readManifest(manifestResource->data);
    QVERIFY(!manifest.isEmpty());
}

void WindowsResourcesTest::manifestEntry_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("attribute"); // empty: the element's text
    QTest::addColumn<QString>("expected");

    const QString identity = QStringLiteral("assembly/assemblyIdentity");
    QTest::newRow("identity version") << identity << "version"
                                      << "1.0.0.0";
    QTest::newRow("identity architecture") << identity << "processorArchitecture"
                                           << "*";
    QTest::newRow("identity name") << identity << "name"
                                   << "CompanyName.ProductName.AppName";
    QTest::newRow("identity type") << identity << "type"
                                   << "win32";
    QTest::newRow("description") << "assembly/description"
                                 << ""
                                 << "Your application description.";

    const QString controls
        = QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity");
    QTest::newRow("common controls name") << controls << "name"
                                          << "Microsoft.Windows.Common-Controls";
    QTest::newRow("common controls version") << controls << "version"
                                             << "6.0.0.0";

    const QString level
        = QStringLiteral("assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
    QTest::newRow("execution level") << level << "level"
                                     << "asInvoker";
    QTest::newRow("no ui access") << level << "uiAccess"
                                  << "false";

    QTest::newRow("dpi aware") << "assembly/application/windowsSettings/dpiAware"
                               << ""
                               << "True";
}

// Each entry of the manifest says what the application asks of Windows.
void WindowsResourcesTest::manifestEntry()
{
    QFETCH(QString, path);
    QFETCH(QString, attribute);
    QFETCH(QString, expected);

    const QList<Element> found = manifest.values(path);
    QCOMPARE(found.size(), 1);
    const Element &element = found.first();
    QCOMPARE(attribute.isEmpty() ? element.text : element.attributes.value(attribute), expected);
}

// The compatibility section names exactly Vista, 7, 8, 8.1 and 10.
void WindowsResourcesTest::supportsVistaTo10()
{
    QSet<QString> ids;
    for (const Element &e :
        manifest.values(QStringLiteral("assembly/compatibility/application/supportedOS")))
        ids.insert(e.attributes.value(QStringLiteral("Id")).toLower());
    const QSet<QString> expected{
        QStringLiteral("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), // Vista
        QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), // 7
        QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"), // 8
        QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"), // 8.1
        QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), // 10
    };
    QCOMPARE(ids, expected);
}

// The executable's icon holds 256 (PNG), 128, 64, 48, 32 and 16 pixel images, all 32-bit.
void WindowsResourcesTest::iconHoldsSixSizes()
{
    const Resource *group = find(resources, TypeGroupIcon, 1);
    QVERIFY2(group, "no icon group with id 1");
    const QByteArray &dir = group->data;
    QCOMPARE(word(dir, 2), quint16(1));
    const int count = word(dir, 4);
    QCOMPARE(dir.size(), 6 + 14 * count);

    QSet<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int entry = 6 + 14 * i;
        const int width = quint8(dir[entry]) == 0 ? 256 : quint8(dir[entry]);
        const int height = quint8(dir[entry + 1]) == 0 ? 256 : quint8(dir[entry + 1]);
        QCOMPARE(height, width);
        QCOMPARE(word(dir, entry + 6), quint16(32));
        const Resource *image = find(resources, TypeIcon, word(dir, entry + 12));
        QVERIFY2(image, "icon image missing");
        QCOMPARE(quint32(image->data.size()), dword(dir, entry + 8));
        if (width == 256)
            QVERIFY(image->data.startsWith("\x89PNG\r\n\x1a\n"));
        sizes.insert(width);
    }
    QCOMPARE(sizes, (QSet<int>{16, 32, 48, 64, 128, 256}));
    QCOMPARE(count, 6);
}

QTEST_GUILESS_MAIN(WindowsResourcesTest)
#include "WindowsResourcesTest.moc"
