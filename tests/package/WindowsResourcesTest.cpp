// SPDX-License-Identifier: MIT
// Reads the Windows resources back out of the linked executable, or, where
// there is none, out of what windres compiled from the resource script.
#include "AppFacts.h"
#include "IcoReader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

namespace {

constexpr quint16 TypeIcon = 3;
constexpr quint16 TypeGroupIcon = 14;
constexpr quint16 TypeVersion = 16;
constexpr quint16 TypeManifest = 24;

struct Resource {
    quint16 type = 0; // ordinal types only; named ones are left at 0
    quint16 id = 0; // 0 for a resource with a name
    QString name;
    QByteArray data;
};

using IcoReader::dword;
using IcoReader::word;

// Reads an ordinal (0xFFFF, id), or a zero-terminated UTF-16 name into name.
quint16 readNameOrOrdinal(const QByteArray &bytes, int &at, QString *name = nullptr)
{
    if (word(bytes, at) == 0xFFFF) {
        const quint16 ordinal = word(bytes, at + 2);
        at += 4;
        return ordinal;
    }
    while (word(bytes, at) != 0) {
        if (name)
            *name += QChar(word(bytes, at));
        at += 2;
    }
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
        resource.id = readNameOrOrdinal(bytes, field, &resource.name);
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

QList<const Resource *> ofType(const QList<Resource> &resources, quint16 type)
{
    QList<const Resource *> found;
    for (const Resource &r : resources)
        if (r.type == type)
            found.append(&r);
    return found;
}

// The manifest's namespaces that Windows reads each section in.
const QString AsmV1 = QStringLiteral("urn:schemas-microsoft-com:asm.v1");
const QString AsmV3 = QStringLiteral("urn:schemas-microsoft-com:asm.v3");
const QString CompatibilityV1 = QStringLiteral("urn:schemas-microsoft-com:compatibility.v1");
const QString WindowsSettings2005
    = QStringLiteral("http://schemas.microsoft.com/SMI/2005/WindowsSettings");
const QString WindowsSettings2016
    = QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings");

// One element of the manifest: the local names from the root down to it, its namespace,
// attributes and text.
struct Element {
    QString path;
    QString ns;
    QHash<QString, QString> attributes;
    QString text;
};

// Every element in document order, or an empty list with error set if the XML is not well formed.
QList<Element> readManifest(const QByteArray &xml, QString *error)
{
    QList<Element> elements;
    QList<int> open;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            Element element;
            element.path = path.join(QLatin1Char('/'));
            element.ns = reader.namespaceUri().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                element.attributes.insert(a.name().toString(), a.value().toString());
            open.append(int(elements.size()));
            elements.append(element);
        } else if (reader.isCharacters() && !open.isEmpty()) {
            elements[open.last()].text += reader.text().toString().trimmed();
        } else if (reader.isEndElement()) {
            open.removeLast();
            path.removeLast();
        }
    }
    if (reader.hasError()) {
        *error = reader.errorString();
        return {};
    }
    return elements;
}

QList<Element> elementsAt(const QList<Element> &elements, const QString &path)
{
    QList<Element> found;
    for (const Element &e : elements)
        if (e.path == path)
            found.append(e);
    return found;
}

// One node of a version resource: its key, its value and the nodes inside it,
// each starting on a DWORD boundary of the resource.
struct VersionNode {
    QString key;
    QByteArray value;
    bool text = false;
    QList<VersionNode> children;

    const VersionNode *child(const QString &name) const
    {
        for (const VersionNode &c : children)
            if (c.key.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
    QString string() const
    {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(value.constData()),
            value.size() / 2);
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }
};

VersionNode readVersionNode(const QByteArray &bytes, int at)
{
    VersionNode node;
    const int end = std::min(at + int(word(bytes, at)), int(bytes.size()));
    const int valueLength = word(bytes, at + 2);
    node.text = word(bytes, at + 4) == 1;
    int p = at + 6;
    while (p + 2 <= end && word(bytes, p) != 0) {
        node.key += QChar(word(bytes, p));
        p += 2;
    }
    p = (p + 2 + 3) & ~3;
    const int valueBytes = node.text ? 2 * valueLength : valueLength;
    node.value = bytes.mid(p, std::min(valueBytes, end - p));
    p = (p + valueBytes + 3) & ~3;
    while (p + 6 <= end && word(bytes, p) > 0) {
        node.children.append(readVersionNode(bytes, p));
        p = (p + word(bytes, p) + 3) & ~3;
    }
    return node;
}

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class WindowsResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void manifestIsWellFormedAndVersioned();
    void runsAsInvokerWithoutUiAccess();
    void usesCommonControls6();
    void isDpiAware();
    void isAwareOfEachMonitorsScale();
    void supportsVistaTo10();
    void iconIsTheOneQtGivesEveryWindow();
    void iconHoldsEverySizeOfTheIco();
    void versionNamesTheGame();

private:
    // The one element at path, in namespace ns; fails the test when there is not exactly one.
    bool single(const QString &path, const QString &ns, Element *out);

    QList<Resource> resources;
    QList<Element> manifest;
};

bool WindowsResourcesTest::single(const QString &path, const QString &ns, Element *out)
{
    const QList<Element> found = elementsAt(manifest, path);
    if (found.size() != 1) {
        qWarning("%d elements at %s, not one", int(found.size()), qPrintable(path));
        return false;
    }
    if (found.first().ns != ns) {
        qWarning("%s is in namespace %s, not %s", qPrintable(path), qPrintable(found.first().ns),
            qPrintable(ns));
        return false;
    }
    *out = found.first();
    return true;
}

void WindowsResourcesTest::initTestCase()
{
    const QByteArray res = readFile(QStringLiteral(VERDANIA_RES));
    QVERIFY2(!res.isEmpty(), VERDANIA_RES);
    resources = readResources(res);
    const Resource *manifestResource = find(resources, TypeManifest, 1);
    QVERIFY2(manifestResource, "no manifest with id 1");
    QString error;
    manifest = readManifest(manifestResource->data, &error);
    QVERIFY2(!manifest.isEmpty(), qPrintable(error));
}

void WindowsResourcesTest::manifestIsWellFormedAndVersioned()
{
    // The manifest is an asm.v1 assembly whose identity carries the project's version.
    Element root;
    QVERIFY(single(QStringLiteral("assembly"), AsmV1, &root));
    QCOMPARE(root.attributes.value(QStringLiteral("manifestVersion")), QStringLiteral("1.0"));
    Element identity;
    QVERIFY(single(QStringLiteral("assembly/assemblyIdentity"), AsmV1, &identity));
    QCOMPARE(identity.attributes.value(QStringLiteral("version")),
        QStringLiteral(VERDANIA_VERSION ".0"));
    QCOMPARE(identity.attributes.value(QStringLiteral("type")), QStringLiteral("win32"));
    QCOMPARE(
        identity.attributes.value(QStringLiteral("processorArchitecture")), QStringLiteral("*"));
    QVERIFY(!identity.attributes.value(QStringLiteral("name")).isEmpty());
}

void WindowsResourcesTest::runsAsInvokerWithoutUiAccess()
{
    // The program asks for no elevation and no UI access, so UAC never prompts.
    Element level;
    QVERIFY(single(QStringLiteral("assembly/trustInfo/security/requestedPrivileges/"
                                  "requestedExecutionLevel"),
        AsmV3, &level));
    QCOMPARE(level.attributes.value(QStringLiteral("level")), QStringLiteral("asInvoker"));
    const QString uiAccess
        = level.attributes.value(QStringLiteral("uiAccess"), QStringLiteral("false"));
    QCOMPARE(uiAccess.toLower(), QStringLiteral("false"));
}

void WindowsResourcesTest::usesCommonControls6()
{
    // The one dependency is version 6 of the common controls, for themed widgets.
    Element controls;
    QVERIFY(single(QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity"), AsmV1,
        &controls));
    const QHash<QString, QString> &a = controls.attributes;
    QCOMPARE(a.value(QStringLiteral("name")), QStringLiteral("Microsoft.Windows.Common-Controls"));
    QCOMPARE(a.value(QStringLiteral("version")), QStringLiteral("6.0.0.0"));
    QCOMPARE(a.value(QStringLiteral("type")), QStringLiteral("win32"));
    QCOMPARE(a.value(QStringLiteral("publicKeyToken")), QStringLiteral("6595b64144ccf1df"));
    QCOMPARE(a.value(QStringLiteral("processorArchitecture")), QStringLiteral("*"));
}

void WindowsResourcesTest::isDpiAware()
{
    // The program declares itself DPI aware, in the namespace Windows reads dpiAware from.
    Element dpiAware;
    QVERIFY(single(QStringLiteral("assembly/application/windowsSettings/dpiAware"),
        WindowsSettings2005, &dpiAware));
    QCOMPARE(dpiAware.text.toLower(), QStringLiteral("true"));
    Element application;
    QVERIFY(single(QStringLiteral("assembly/application"), AsmV3, &application));
}

void WindowsResourcesTest::isAwareOfEachMonitorsScale()
{
    // Windows 10 and 11 read dpiAwareness, in its own namespace, and take the
    // first value they know: per-monitor awareness, version 2 where there is one.
    Element awareness;
    QVERIFY(single(QStringLiteral("assembly/application/windowsSettings/dpiAwareness"),
        WindowsSettings2016, &awareness));
    QStringList values = awareness.text.split(QLatin1Char(','));
    for (QString &value : values)
        value = value.trimmed();
    QCOMPARE(values, QStringList({QStringLiteral("PerMonitorV2"), QStringLiteral("PerMonitor")}));
}

void WindowsResourcesTest::supportsVistaTo10()
{
    // The compatibility section names exactly Vista, 7, 8, 8.1 and 10.
    QSet<QString> ids;
    for (const Element &e :
        elementsAt(manifest, QStringLiteral("assembly/compatibility/application/supportedOS"))) {
        QCOMPARE(e.ns, CompatibilityV1);
        ids.insert(e.attributes.value(QStringLiteral("Id")).toLower());
    }
    const QSet<QString> expected{
        QStringLiteral("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), // Vista
        QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), // 7
        QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"), // 8
        QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"), // 8.1
        QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), // 10
    };
    QCOMPARE(ids, expected);
}

void WindowsResourcesTest::iconIsTheOneQtGivesEveryWindow()
{
    // One icon group, the one Explorer shows, named IDI_ICON1: Qt's Windows
    // platform loads it by that name for every window's title bar and task
    // bar button from the first frame on.
    const QList<const Resource *> groups = ofType(resources, TypeGroupIcon);
    QCOMPARE(int(groups.size()), 1);
    QCOMPARE(groups.first()->name, QStringLiteral("IDI_ICON1"));
}

void WindowsResourcesTest::iconHoldsEverySizeOfTheIco()
{
    // The executable's icon group holds every icon size once, byte for byte from the .ico.
    const QList<const Resource *> groups = ofType(resources, TypeGroupIcon);
    QVERIFY2(!groups.isEmpty(), "no icon group");
    const Resource *group = groups.first();
    const IcoReader::Directory dir = IcoReader::readDirectory(group->data, IcoReader::Form::Group);
    QVERIFY(dir.valid);
    QCOMPARE(group->data.size(), dir.headerBytes);

    const QByteArray icoFile = readFile(QStringLiteral(VERDANIA_ICO));
    const IcoReader::Directory ico = IcoReader::readDirectory(icoFile, IcoReader::Form::File);
    QVERIFY2(ico.valid, VERDANIA_ICO);
    QHash<int, QByteArray> icoImages;
    for (const IcoReader::Entry &e : ico.entries)
        icoImages.insert(e.width, IcoReader::imageData(icoFile, e));

    QSet<int> sizes;
    for (const IcoReader::Entry &e : dir.entries) {
        QCOMPARE(e.height, e.width);
        QCOMPARE(e.bitCount, 32);
        const Resource *image = find(resources, TypeIcon, e.id);
        QVERIFY2(image, "icon image missing");
        QCOMPARE(quint32(image->data.size()), e.bytes);
        const IcoReader::Image header = IcoReader::readImage(image->data);
        QVERIFY(header.valid);
        QCOMPARE(header.width, e.width);
        // Bitmaps below 64 pixels, where they are as small as PNG; PNG above.
        QCOMPARE(header.png, e.width >= 64);
        QVERIFY2(image->data == icoImages.value(e.width), qPrintable(QString::number(e.width)));
        sizes.insert(e.width);
    }
    QCOMPARE(int(dir.entries.size()), int(std::size(IconSizes)));
    QCOMPARE(sizes, QSet<int>(std::begin(IconSizes), std::end(IconSizes)));
}

void WindowsResourcesTest::versionNamesTheGame()
{
    // Explorer's properties show the game's name, description, version, copyright
    // and file name, in US English, both as numbers and as text.
    const Resource *version = find(resources, TypeVersion, 1);
    QVERIFY2(version, "no version resource with id 1");
    const VersionNode root = readVersionNode(version->data, 0);
    QCOMPARE(root.key, QStringLiteral("VS_VERSION_INFO"));
    QCOMPARE(int(root.value.size()), 52);
    QCOMPARE(dword(root.value, 0), quint32(0xFEEF04BD));
    const QStringList parts = QStringLiteral(VERDANIA_VERSION).split(QLatin1Char('.'));
    QCOMPARE(int(parts.size()), 3);
    const quint32 high = parts[0].toUInt() << 16 | parts[1].toUInt();
    const quint32 low = parts[2].toUInt() << 16;
    QCOMPARE(dword(root.value, 8), high); // file version
    QCOMPARE(dword(root.value, 12), low);
    QCOMPARE(dword(root.value, 16), high); // product version
    QCOMPARE(dword(root.value, 20), low);
    QCOMPARE(dword(root.value, 36), quint32(1)); // an application

    const VersionNode *fileInfo = root.child(QStringLiteral("StringFileInfo"));
    QVERIFY2(fileInfo, "no StringFileInfo");
    const VersionNode *table = fileInfo->child(QStringLiteral("040904B0"));
    QVERIFY2(table, "no US English table in Unicode");
    QHash<QString, QString> strings;
    for (const VersionNode &entry : table->children) {
        QVERIFY2(entry.text, qPrintable(entry.key));
        strings.insert(entry.key, entry.string());
    }
    const QHash<QString, QString> expected{
        {QStringLiteral("FileDescription"), QStringLiteral(VERDANIA_DESCRIPTION)},
        {QStringLiteral("FileVersion"), QStringLiteral(VERDANIA_VERSION)},
        {QStringLiteral("InternalName"), QStringLiteral("verdania")},
        {QStringLiteral("LegalCopyright"), QStringLiteral(VERDANIA_COPYRIGHT)},
        {QStringLiteral("OriginalFilename"), QStringLiteral("verdania.exe")},
        {QStringLiteral("ProductName"), QStringLiteral("Verdania")},
        {QStringLiteral("ProductVersion"), QStringLiteral(VERDANIA_VERSION)},
    };
    QCOMPARE(strings, expected);

    const VersionNode *varInfo = root.child(QStringLiteral("VarFileInfo"));
    const VersionNode *translation = varInfo ? varInfo->child(QStringLiteral("Translation")) : nullptr;
    QVERIFY2(translation, "no Translation");
    QCOMPARE(translation->value, QByteArray::fromHex("0904b004"));
}

QTEST_GUILESS_MAIN(WindowsResourcesTest)
#include "WindowsResourcesTest.moc"
