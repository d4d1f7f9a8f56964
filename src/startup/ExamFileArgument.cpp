/*
 * Handles an exam file named as the only argument. ExamFileArgument checks that the path exists.
 * OfferExamFile then reads the file's Info row and tables without writing and asks whether to copy
 * it into the program folder. Every question and error goes through message boxes, and the
 * returned offer tells start-up whether to open info, whose path then names the file in the
 * program folder. Copies are written through QSaveFile, and an identical file already in place is
 * reused rather than copied again.
 */
#include "startup/ExamFileArgument.h"

#include "mainwindow/ExamOpening.h"
#include "platform/FileNames.h"
#include "platform/Services.h"
#include "startup/basGlobals.h"
#include "storage/ExamDatabase.h"
#include "storage/ExamTableCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// An exam is a file whose Info row reads and whose two tables the open exam keeps cursors on
// are there; everything is read without writing to the file.
bool checkExam(const QString &path, ExamInfoRecord *info, DbError *error) {
    // The Info row is read first; its record fills the offer even when a later step fails.
    if (!ReadExamInfoFile(path, info, error))
        return false;
    ExamDatabase db;
    if (!db.open(path, ExamOpenMode::ReadOnly, error))
        return false;
    ExamTableCursor questions = db.openTable(QStringLiteral("tblQuestions"), error);
    // The questions table must also accept its "PrimaryKey" index, not just open.
    if (!questions.isOpen() || !questions.setIndex(QStringLiteral("PrimaryKey"), error))
        return false;
    return db.openTable(QStringLiteral("tblGroups"), error).isOpen();
}

bool sameContent(const QString &a, const QString &b) {
    QFile fa(a), fb(b);
    // Different sizes fail before any reading, and files that cannot be opened count as different.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        // Both files advance by the same 64 KiB blocks, and the first differing block ends the
        // comparison.
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

// Writes the copy under a temporary name and puts it in place only when complete, so that a
// failed copy never leaves a damaged exam in the list or spoils the one it was to replace.
bool copyExam(const QString &source, const QString &target, QString *error) {
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        // A read error abandons the temporary file, so the target is left as it was.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = in.errorString();
            out.cancelWriting();
            return false;
        }
        // After a short write the loop stops and commit() reports the failure, leaving the old
        // target untouched.
        if (out.write(block) != block.size())
            break;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

platform::MsgAnswer ask(const QString &text, platform::MsgIcon icon, int defaultButton = 1) {
    return platform::msgBox(text, icon, platform::MsgButtons::YesNo, basGlobals::AppTitle,
                            defaultButton);
}

} // namespace

QString ExamFileArgument(const QStringList &arguments) {
    // Any other number of arguments gives an empty result, as does a single argument that is not
    // an existing file.
    if (arguments.size() != 1)
        return QString();
    const QFileInfo file(arguments.first());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

ExamFileOffer OfferExamFile(const QString &file) {
    ExamFileOffer offer;
    DbError error;
    if (!checkExam(file, &offer.info, &error)) {
        platform::msgBox(OpenErrorMessage(error, file), platform::MsgIcon::Critical,
                         platform::MsgButtons::OK, basGlobals::AppTitle);
        offer.choice = ExamFileChoice::Invalid;
        return offer;
    }
    const QString folder = platform::programFolder();
    const QFileInfo source(file);
    // Canonical paths compare the folders after resolving links and "..", so a file already in the
    // program folder opens in place without a copy.
    if (source.absoluteDir().canonicalPath() == QDir(folder).canonicalPath()) {
        offer.choice = ExamFileChoice::Open;
        return offer;
    }

    const QString native = QDir::toNativeSeparators(folder);
    // Any answer but Yes leaves choice at Declined.
    if (ask(QStringLiteral("Add the exam \"%1\" to your exams?\r\n\r\n%2 copies %3 into its "
                           "exam folder, %4, and opens it.")
                .arg(offer.info.ExamInfoName, basGlobals::AppTitleShort, source.fileName(), native),
            platform::MsgIcon::Question) != platform::MsgAnswer::Yes)
        return offer;

    const QString target = platform::resolvePath(platform::joinPath(folder, source.fileName()));
    // An existing file with identical content needs no question; a different one is replaced only
    // on Yes, asked with default button 2 rather than 1.
    if (QFileInfo::exists(target) && !sameContent(file, target) &&
        ask(QStringLiteral("Your exams already hold a file named %1.\r\n\r\nReplace it with the "
                           "exam you opened? The history and notes kept in it are lost.")
                .arg(QFileInfo(target).fileName()),
            platform::MsgIcon::Exclamation, 2) != platform::MsgAnswer::Yes)
        return offer;

    QString why;
    // When the content is identical the copy is skipped and the existing file is opened.
    if (!QFileInfo::exists(target) || !sameContent(file, target)) {
        if (!copyExam(file, target, &why)) {
            platform::msgBox(
                QStringLiteral("The exam could not be copied into %1.\r\n\r\n%2").arg(native, why),
                platform::MsgIcon::Critical, platform::MsgButtons::OK, basGlobals::AppTitle);
            return offer;
        }
    }
    // From here on info names the file in the program folder, not the one given.
    offer.info.ExamInfoDbPath = target;
    offer.choice = ExamFileChoice::Open;
    return offer;
}
