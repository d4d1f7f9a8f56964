/*
 * Imports QTI questions from three kinds of source: a zip content package, a manifest read from an
 * unpacked package folder, or a single item file. guessQti scores raw bytes, and readQti picks the
 * path to take. Packages go through readPackage, which reads files only through the PackageFiles
 * interface. It reads the manifest, gathers item and test resources, turns the first test's
 * section titles into question categories, then reads each item with a lookup that resolves the
 * item's references inside the package. Every read counts unpacked bytes and may set a shared
 * refusal, which callers check after each read before abandoning the whole import; *document is
 * replaced only after every item has been read.
 */
#include "exchange/QtiFormat.h"

#include "exchange/ExchangeText.h"
#include "exchange/QtiItem.h"
#include "exchange/QtiXml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace exchange {

namespace {

using qti::Node;

// Zip archives start with the local file header signature; an archive with no entries starts with
// its end-of-central-directory record instead, so both starts count as zip.
const QByteArray kZipSignature("PK\x03\x04", 4);
const QByteArray kEmptyZipSignature("PK\x05\x06", 4);

// A path inside a package or folder, cleaned; empty when it is absolute or climbs out.
QString insidePath(QString path) {
    // Backslashes become slashes first, so an entry such as "a\..\..\x" is checked by the same
    // rules as "a/../../x".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading slash or a drive letter such as "C:" makes the path absolute, which is refused.
    if (path.startsWith(QLatin1Char('/')) ||
        (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()))
        return QString();
    // cleanPath folds "a/../b" into "b" but turns "a/../../b" into "../b", and "a/.." into ".";
    // the test below refuses both of those.
    path = QDir::cleanPath(path);
    if (path == QLatin1String("..") || path.startsWith(QLatin1String("../")) ||
        path == QLatin1String("."))
        return QString();
    return path;
}

// A reference as an item or manifest writes it, relative to the folder of the file (a path
// inside the package): the path it names inside the package, or empty.
QString resolveHref(const QString &folder, const QString &href) {
    // Percent escapes are decoded after trimming, so "my%20cell.png" names the file "my cell.png".
    const QString decoded = QUrl::fromPercentEncoding(href.trimmed().toUtf8());
    // Anything with a scheme is outside the package and gets no file.
    if (decoded.isEmpty() || decoded.contains(QLatin1String("://")))
        return QString();
    // Rooted references are refused here, because once joined to a folder they would no longer
    // start with a slash.
    if (decoded.startsWith(QLatin1Char('/')) || decoded.startsWith(QLatin1Char('\\')))
        return QString();
    // For example, folder "items" and href "../img/a.png" join to "items/../img/a.png", which
    // cleans to "img/a.png".
    return insidePath(folder.isEmpty() ? decoded : folder + QLatin1Char('/') + decoded);
}

// "items/q1.xml" gives "items"; a path with no slash lies at the top and gives an empty folder.
QString folderOf(const QString &path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// The files of a package: a zip archive read in memory, or a folder on disk. Reading counts
// what is unpacked, so that an archive whose sizes lie is stopped at the limit too.
class PackageFiles {
public:
    virtual ~PackageFiles() = default;
    // The file at a path inside the package (cleaned), or nothing; *refusal is set when the
    // package is to be refused whole.
    virtual std::optional<QByteArray> read(const QString &path) = 0;
    // Set by read when the unpack limit is passed and never cleared. read returns nothing both for
    // a missing file and for a refusal, so callers test this after each read to tell the two
    // apart.
    QString refusal;
};

// The limit is held in bytes and shown in whole MiB by integer division.
QString tooLarge() {
    return QStringLiteral("The package unpacks to more than %1 MiB; it is refused, nothing was "
                          "imported.")
        .arg(kQtiMaxUnpackedBytes / (1024 * 1024));
}

class ZipFiles final : public PackageFiles {
public:
    // The members are initialised in declaration order: the copied bytes first, then the buffer
    // over them, then the archive over the buffer. The archive therefore reads memory that lives
    // as long as this object.
    explicit ZipFiles(const QByteArray &data)
        : m_data(data)
        , m_buffer(&m_data)
        , m_zip(&m_buffer) {}

    // Must succeed before read is called, since it fills the path tables that read looks in.
    bool open(QString *error) {
        if (!m_zip.open(QuaZip::mdUnzip)) {
            *error = QStringLiteral("The file is not a zip archive that can be read.");
            return false;
        }
        const int count = m_zip.getEntriesCount();
        // The entry count is checked before the file list is built, so a huge directory is refused
        // without listing it.
        if (count > kQtiMaxEntries) {
            *error = QStringLiteral("The package holds %1 files, more than %2; it is refused, "
                                    "nothing was imported.")
                         .arg(count)
                         .arg(kQtiMaxEntries);
            return false;
        }
        qint64 declared = 0;
        const QList<QuaZipFileInfo64> infos = m_zip.getFileInfoList64();
        // A list that disagrees with the count is treated as an unreadable archive.
        if (infos.size() != count) {
            *error = QStringLiteral("The file is not a zip archive that can be read.");
            return false;
        }
        for (const QuaZipFileInfo64 &info : infos) {
            // Empty directory entries hold no data and name nothing to read.
            if (info.name.endsWith(QLatin1Char('/')) && info.uncompressedSize == 0)
                continue;
            // A single entry whose path escapes the package refuses the whole package, even if
            // nothing refers to it.
            const QString path = insidePath(info.name);
            if (path.isEmpty()) {
                *error = QStringLiteral("The package holds a file outside its folder (%1); it is "
                                        "refused, nothing was imported.")
                             .arg(info.name.left(200));
                return false;
            }
            // Each declared size is capped at the limit plus one before it is added, so the sum
            // cannot overflow. For example, one entry declaring 2^63 bytes adds only limit+1,
            // which already passes the limit.
            declared +=
                qint64(qMin<quint64>(info.uncompressedSize, quint64(kQtiMaxUnpackedBytes) + 1));
            if (declared > kQtiMaxUnpackedBytes) {
                *error = tooLarge();
                return false;
            }
            // The exact cleaned path is the first choice for lookups. The lower-cased copy is a
            // fallback for references whose case differs; when two entries fold to the same key,
            // the later one wins.
            m_entries.insert(path, info.name);
            m_folded.insert(path.toLower(), info.name);
        }
        return true;
    }

    std::optional<QByteArray> read(const QString &path) override {
        // For example, a reference "Images/A.png" misses the exact table but finds an entry stored
        // as "images/a.png" through the folded table.
        QString entry = m_entries.value(path);
        if (entry.isEmpty())
            entry = m_folded.value(path.toLower());
        // The stored entry name is used as it is, so the archive is searched case-sensitively.
        if (entry.isEmpty() || !m_zip.setCurrentFile(entry, QuaZip::csSensitive))
            return std::nullopt;
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes;
        // Bytes are counted as they are actually inflated rather than trusted from the declared
        // sizes, so an entry that declares less than it holds is still stopped.
        char chunk[64 * 1024];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            // The count runs across every read of this package, not per file.
            m_unpacked += got;
            if (m_unpacked > kQtiMaxUnpackedBytes) {
                refusal = tooLarge();
                return std::nullopt;
            }
            bytes.append(chunk, got);
        }
        file.close();
        // An error the archive reports on close makes the entry yield nothing rather than bytes
        // that may be damaged.
        if (file.getZipError() != UNZ_OK)
            return std::nullopt;
        return bytes;
    }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    QuaZip m_zip;
    QHash<QString, QString> m_entries; // cleaned path -> entry name
    QHash<QString, QString> m_folded;
    qint64 m_unpacked = 0;
};

class FolderFiles final : public PackageFiles {
public:
    explicit FolderFiles(const QString &folder)
        : m_folder(folder) {}

    std::optional<QByteArray> read(const QString &path) override {
        // The folder is empty when the source had no path on disk; then no file can be found.
        if (m_folder.isEmpty() || path.isEmpty())
            return std::nullopt;
        QFile file(QDir(m_folder).filePath(path));
        // Only regular files are read, so a reference naming a directory yields nothing.
        if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The file's size is compared with what remains of the budget before reading; subtracting
        // avoids overflow. For example, with 90 MiB already read against a 100 MiB limit, a 20 MiB
        // file is refused.
        if (file.size() > kQtiMaxUnpackedBytes - m_read) {
            refusal = tooLarge();
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        m_read += bytes.size();
        return bytes;
    }

private:
    QString m_folder;
    qint64 m_read = 0;
};

// Clears the position fields and returns false, so callers can write "return fail(...)".
bool fail(ReadError *error, const QString &message, const QString &file = QString()) {
    error->file = file;
    error->line = 0;
    error->column = 0;
    error->message = message;
    return false;
}

// Reads one item file of a package or folder.
bool readItemFile(PackageFiles &files, const QString &path, const QByteArray &data,
                  Document *document, Question *question, ReadError *error) {
    const QString folder = folderOf(path);
    // The item's references are resolved against the item's own folder inside the package, not the
    // manifest's.
    const qti::FileLookup lookup = [&files, folder](const QString &href) {
        const QString inside = resolveHref(folder, href);
        return inside.isEmpty() ? std::nullopt : files.read(inside);
    };
    if (!qti::readItem(data, lookup, document, question, error)) {
        error->file = path;
        return false;
    }
    // A picture read inside readItem may have hit the limit; readItem only saw a missing file, so
    // the refusal is checked afterwards.
    if (!files.refusal.isEmpty())
        return fail(error, files.refusal);
    return true;
}

struct ItemResource {
    QString path;
    QString type;
};

// The section titles of every item an assessment test names, by the item's path.
void readSections(const Node &node, const QString &folder, QStringList path,
                  QHash<QString, QStringList> *sections) {
    // path holds the titles of the enclosing sections, outermost first, and each nested section
    // adds one level.
    for (const Node &child : node.children) {
        if (child.name == QLatin1String("assessmentSection")) {
            // The title is cleaned to one line; a section without a title falls back to its
            // identifier.
            QString title = oneLine(cleanText(child.attribute(QStringLiteral("title"))));
            if (title.isEmpty())
                title = child.attribute(QStringLiteral("identifier"));
            readSections(child, folder, path + QStringList{title}, sections);
        } else if (child.name == QLatin1String("assessmentItemRef")) {
            const QString item = resolveHref(folder, child.attribute(QStringLiteral("href")));
            // When an item is named more than once, its first placement keeps its categories.
            if (!item.isEmpty() && !sections->contains(item))
                sections->insert(item, path);
        } else if (child.name == QLatin1String("testPart")) {
            // Test parts add no level to the category path; only their sections do.
            readSections(child, folder, path, sections);
        }
    }
}

bool readPackage(PackageFiles &files, const QString &manifestPath, Document *document,
                 ReadError *error, const Progress &progress) {
    const std::optional<QByteArray> manifestData = files.read(manifestPath);
    // The refusal is checked before the missing-data case, because a refused read also returns
    // nothing.
    if (!files.refusal.isEmpty())
        return fail(error, files.refusal);
    if (!manifestData)
        return fail(error, QStringLiteral("The package has no imsmanifest.xml at its top: it is "
                                          "not a QTI content package."));
    Node manifest;
    if (!qti::readTree(*manifestData, &manifest, error)) {
        error->file = manifestPath;
        return false;
    }
    if (manifest.name != QLatin1String("manifest")) {
        error->file = manifestPath;
        error->line = manifest.line;
        error->message =
            QStringLiteral("expected <manifest> as the first element, not <%1>").arg(manifest.name);
        return false;
    }
    // The base of <resources> and then each resource's own base are prefixed to its href as plain
    // strings, e.g. "content/" + "" + "q1.xml" gives "content/q1.xml".
    const Node *resources = manifest.child(QStringLiteral("resources"));
    const QString base = resources ? resources->attribute(QStringLiteral("base")) : QString();
    QList<ItemResource> items;
    QString testPath;
    QStringList oldTypes;
    if (resources) {
        for (const Node *resource : resources->all(QStringLiteral("resource"))) {
            const QString type = resource->attribute(QStringLiteral("type"));
            QString href = resource->attribute(QStringLiteral("href"));
            const QString ownBase = resource->attribute(QStringLiteral("base"));
            href = base + ownBase + href;
            const bool item = type.startsWith(QLatin1String("imsqti_item_xmlv2p1")) ||
                              type.startsWith(QLatin1String("imsqti_item_xmlv2p2")) ||
                              type.startsWith(QLatin1String("imsqti_item_xmlv3p0"));
            const bool test = type.startsWith(QLatin1String("imsqti_test_xmlv2p1")) ||
                              type.startsWith(QLatin1String("imsqti_test_xmlv2p2")) ||
                              type.startsWith(QLatin1String("imsqti_test_xmlv3p0"));
            // Other imsqti_ resource types are kept only so the error can name the unsupported
            // version.
            if (type.startsWith(QLatin1String("imsqti_")) && !item && !test) {
                oldTypes << type;
                continue;
            }
            if (!item && !test)
                continue;
            const QString path = resolveHref(folderOf(manifestPath), href);
            if (path.isEmpty())
                return fail(error,
                            QStringLiteral("The manifest names a file outside the package (%1).")
                                .arg(href.left(200)),
                            manifestPath);
            // Only the first test resource is read for sections.
            if (item)
                items << ItemResource{path, type};
            else if (testPath.isEmpty())
                testPath = path;
        }
    }
    // When there are no usable items, the old-version message wins over the generic one, so the
    // user learns why.
    if (items.isEmpty() && !oldTypes.isEmpty())
        return fail(error, QStringLiteral("This QTI version is not supported (resource type %1); "
                                          "packages of QTI 2.1, 2.2 and 3.0 can be imported.")
                               .arg(oldTypes.first()));
    if (items.isEmpty())
        return fail(error, QStringLiteral("The manifest names no QTI items."), manifestPath);

    QHash<QString, QStringList> sections;
    if (!testPath.isEmpty()) {
        const std::optional<QByteArray> testData = files.read(testPath);
        if (!files.refusal.isEmpty())
            return fail(error, files.refusal);
        if (!testData)
            return fail(error, QStringLiteral("The manifest names %1, which the package does not "
                                              "hold.")
                                   .arg(testPath));
        Node test;
        if (!qti::readTree(*testData, &test, error)) {
            error->file = testPath;
            return false;
        }
        readSections(test, folderOf(testPath), {}, &sections);
    }

    // Items are read into a local document, so *document stays untouched on failure or cancel.
    Document read;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &path = items.at(i).path;
        const std::optional<QByteArray> data = files.read(path);
        if (!files.refusal.isEmpty())
            return fail(error, files.refusal);
        if (!data)
            return fail(error,
                        QStringLiteral("The manifest names %1, which the package does not hold.")
                            .arg(path));
        Question question;
        if (!readItemFile(files, path, *data, &read, &question, error))
            return false;
        // Items that no test section names get an empty category.
        question.category = sections.value(path);
        // Questions come from separate files, so no line in the imported source applies.
        question.line = 0;
        read.questions << question;
        // progress is given (items done, total) after each item; returning false cancels the
        // import.
        if (progress && !progress(i + 1, items.size())) {
            error->cancelled = true;
            return fail(error, QStringLiteral("The import was cancelled."));
        }
    }
    *document = read;
    return true;
}

} // namespace

int guessQti(const Source &source) {
    // Zip archives are read by no other format; a package names its manifest in the archive's
    // directory, which is never compressed.
    if (source.data.startsWith(kZipSignature) || source.data.startsWith(kEmptyZipSignature))
        return source.data.contains("imsmanifest.xml") ? 100 : 95;
    // Only the first 64 KiB are inspected to classify XML sources.
    switch (qti::fileKindOf(source.data.left(64 * 1024))) {
    case qti::FileKind::Item:
    case qti::FileKind::Manifest:
        return 100;
    case qti::FileKind::OldVersion:
    case qti::FileKind::Test:
        return 50; // read, so that the message says why it cannot be imported
    case qti::FileKind::Other:
        break;
    }
    return 0;
}

bool readQti(const Source &source, Document *document, ReadError *error, const Progress &progress) {
    *error = ReadError();
    // A zip package is read from memory, with its manifest expected at the archive's top.
    if (source.data.startsWith(kZipSignature) || source.data.startsWith(kEmptyZipSignature)) {
        ZipFiles zip(source.data);
        QString problem;
        if (!zip.open(&problem))
            return fail(error, problem);
        return readPackage(zip, QStringLiteral("imsmanifest.xml"), document, error, progress);
    }
    // The folder holding the source file, against which a manifest's or item's references are
    // read.
    const QString folder =
        source.path.isEmpty() ? QString() : QFileInfo(source.path).absolutePath();
    FolderFiles files(folder);
    switch (qti::fileKindOf(source.data.left(64 * 1024))) {
    case qti::FileKind::Manifest: {
        // An unpacked package: its manifest names files beside it.
        if (folder.isEmpty())
            return fail(error, QStringLiteral("A manifest names files beside it; read it from "
                                              "its folder."));
        // Serves the manifest from the bytes already loaded and every other path from the folder.
        // It copies the folder's refusal so that readPackage sees it.
        struct ManifestFirst final : PackageFiles {
            PackageFiles *inner;
            QByteArray manifest;
            std::optional<QByteArray> read(const QString &path) override {
                if (path == QLatin1String("imsmanifest.xml"))
                    return manifest;
                auto bytes = inner->read(path);
                refusal = inner->refusal;
                return bytes;
            }
        } package;
        package.inner = &files;
        package.manifest = source.data;
        return readPackage(package, QStringLiteral("imsmanifest.xml"), document, error, progress);
    }
    case qti::FileKind::Test:
        return fail(error, QStringLiteral("An assessment test only names its items: import the "
                                          "content package (zip) that holds them."));
    default:
        break;
    }
    // A single item may name pictures anywhere beside it ("../images/cell.png"), as items of an
    // unpacked package do; they are only read, and only pictures are kept.
    const qti::FileLookup lookup = [folder](const QString &href) -> std::optional<QByteArray> {
        // Unlike inside a package, references here may climb out of the item's folder; only
        // absolute paths and URLs are refused.
        const QString decoded = QUrl::fromPercentEncoding(href.trimmed().toUtf8());
        if (folder.isEmpty() || decoded.isEmpty() || decoded.contains(QLatin1String("://")) ||
            QDir::isAbsolutePath(decoded))
            return std::nullopt;
        const QString path = QDir::cleanPath(QDir(folder).filePath(decoded));
        QFile file(path);
        // Each file is limited on its own to the unpack limit; no running total is kept for single
        // items.
        if (!QFileInfo(path).isFile() || file.size() > kQtiMaxUnpackedBytes ||
            !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    Document read;
    Question question;
    // A lone item is read as one question, with no category.
    if (!qti::readItem(source.data, lookup, &read, &question, error))
        return false;
    read.questions << question;
    *document = read;
    return true;
}

} // namespace exchange
