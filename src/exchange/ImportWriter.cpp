/*
 * Turns an ImportPlan into an exam file and its content folder and puts both in place, so that a
 * failure leaves any old pair as it was. buildExamSource makes the ExamSource and puts the folder
 * name in front of each content file name. writeImportedExam validates that exam and writes every
 * content file into a hidden temporary folder. It writes the exam into a hidden temporary file
 * beside the target, then renames the folder and then the exam into place. An old folder is moved
 * aside first and is moved back if a later rename fails. examFileStem and contentFolderName derive
 * the names that the exam and the folder must agree on.
 */
#include "exchange/ImportWriter.h"

#include "exchange/ExchangeText.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

namespace exchange {

namespace {

// The longest stem safeStem keeps. The cut comes before trailing underscores are trimmed, so a
// stem can end up shorter.
constexpr qsizetype kStemLength = 24;
constexpr int kExamQuestions = 50;
constexpr int kPassingScore = 700;

QString safeStem(const QString &text) {
    QString stem;
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_');
        const QChar put = ok ? c : QLatin1Char('_');
        // Runs of replaced characters become one "_".
        if (put == QLatin1Char('_') && stem.endsWith(QLatin1Char('_')))
            continue;
        stem += put;
    }
    while (stem.startsWith(QLatin1Char('_')))
        stem.remove(0, 1);
    // The cut comes before the trailing trim, so a cut that lands just after a "_" still leaves no
    // "_" at the end.
    stem = stem.left(kStemLength);
    while (stem.endsWith(QLatin1Char('_')))
        stem.chop(1);
    return stem;
}

// Stores text only when the caller passed somewhere to put it, and returns false so that each
// failure is a single return statement.
bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

const QFile::Permissions kFolderPermissions = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther;

// Renames a file or folder, replacing a file of the new name (POSIX rename).
bool renamePath(const QString &from, const QString &to) {
    // A rename lets a file replace an existing file in one step, but a folder can replace only an
    // empty folder. That is why writeImportedExam moves an old content folder aside before it
    // moves the new one in.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString examFileStem(const QString &examName) {
    const QString stem = safeStem(examName);
    return stem.isEmpty() ? QStringLiteral("Imported") : stem;
}

QString contentFolderName(const QString &examPath) {
    // Example: "/home/u/Biology.rec" gives "Biology_files". completeBaseName drops only the last
    // suffix, so "Cell.v2.rec" gives the stem "Cell_v2" and "Cell_v2_files".
    return examFileStem(QFileInfo(examPath).completeBaseName()) + QStringLiteral("_files");
}

ExamSource buildExamSource(const ImportPlan &plan, const QString &examName,
                           const QString &contentFolder) {
    ExamSource exam;
    const QString name = oneLine(examName);
    // Flags are read from Info.Name ("{CFA=Y}"): a name from a file sets none. The display name
    // is SubjectName, exactly as given.
    QString flagFree = name;
    // Example: "Bio {CFA=Y}" becomes "Bio CFA=Y" in Info.Name, while SubjectName keeps the braces.
    flagFree.remove(QLatin1Char('{'));
    flagFree.remove(QLatin1Char('}'));
    exam.info.Name = flagFree;
    exam.info.SubjectName = name;
    exam.info.PassingScore = kPassingScore;
    // Capped at kExamQuestions: 120 imported questions give 50, and 7 give 7.
    exam.info.HEIOU = int(qMin<qsizetype>(plan.questions.size(), kExamQuestions));
    // A minute and a half per question of the simulated exam.
    exam.info.EMITTSEST = (exam.info.HEIOU * 3 + 1) / 2;
    exam.hasNotes = true;
    exam.groups = plan.groups;
    // The folder and the file name are joined with a backslash, not "/".
    const QString prefix = contentFolder + QLatin1Char('\\');
    const auto inFolder = [&prefix](const QString &file) {
        return prefix + file;
    };
    for (ExamSourceQuestion question : plan.questions) {
        question.Question = renamePictures(question.Question, inFolder);
        question.Explanation = renamePictures(question.Explanation, inFolder);
        for (QString &answer : question.Answers) {
            // Answers of QTypeID 6 and 7 hold two bare names around the first ";", and each name
            // gets the prefix. "q3_item1.png;q3_target1.png" becomes
            // "Biology_files\q3_item1.png;Biology_files\q3_target1.png". Empty answers go through
            // renamePictures instead.
            if (question.QTypeID == 6 && !answer.isEmpty())
                answer = prefix + answer.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') +
                         prefix + answer.section(QLatin1Char(';'), 1);
            else if (question.QTypeID == 7 && !answer.isEmpty())
                answer = prefix + answer.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') +
                         prefix + answer.section(QLatin1Char(';'), 1);
            else
                answer = renamePictures(answer, inFolder);
        }
        exam.questions << question;
    }
    return exam;
}

bool writeImportedExam(const ImportPlan &plan, const QString &examName, const QString &examPath,
                       const PictureWork &pictures, const Progress &progress, QString *error) {
    const QFileInfo examInfo(examPath);
    const QString folder = examInfo.absolutePath();
    const QString contentName = contentFolderName(examPath);
    const ExamSource exam = buildExamSource(plan, examName, contentName);
    QString problem;
    // Validation comes before any file is touched, so an exam that fails it leaves the disk
    // unchanged.
    if (!validateExamSource(exam, &problem))
        return fail(error, QStringLiteral("The imported exam is not valid: ") + problem);

    // 1. The content files, in a new hidden folder beside the exam.
    QTemporaryDir content(
        QDir(folder).filePath(QLatin1Char('.') + contentName + QStringLiteral("-XXXXXX")));
    // "XXXXXX" becomes a unique suffix. Until setAutoRemove(false) below, every return deletes
    // this folder together with the files already written into it.
    if (!content.isValid())
        return fail(error, QStringLiteral("Cannot write into %1: %2")
                               .arg(QDir::toNativeSeparators(folder), content.errorString()));
    const qint64 total = plan.content.size();
    for (qsizetype i = 0; i < plan.content.size(); ++i) {
        const ContentFile &file = plan.content.at(i);
        QByteArray bytes;
        switch (file.kind) {
        case ContentFile::Kind::Picture:
            bytes = file.png;
            break;
        case ContentFile::Kind::ItemTile:
            bytes = pictures.drawTile(TileKind::Item, file.text);
            break;
        case ContentFile::Kind::TargetTile:
            bytes = pictures.drawTile(TileKind::Target, file.text);
            break;
        case ContentFile::Kind::RegionFile:
            bytes = file.text.toUtf8();
            break;
        }
        // Any kind that yields no bytes fails the whole import, including a Picture with no PNG
        // data or an empty RegionFile.
        if (bytes.isEmpty())
            return fail(error, QStringLiteral("Cannot draw the picture %1.").arg(file.name));
        QFile out(content.filePath(file.name));
        // flush is checked so that a failed write is reported here rather than lost when the file
        // is closed.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return fail(error,
                        QStringLiteral("Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(out.fileName()), out.errorString()));
        out.close();
        // progress gets (files done, total) after each file. A false return cancels, and the
        // temporary folder is removed with it.
        if (progress && !progress(i + 1, total))
            return fail(error, QStringLiteral("The import was cancelled."));
    }

    // 2. The exam, under a hidden name beside its place.
    QString examTemp;
    {
        // This block only reserves an unused hidden name in the exam's folder. reserve deletes its
        // file when the block ends, and writeExamFile then creates a file under that name.
        QTemporaryFile reserve(QDir(folder).filePath(QLatin1Char('.') + examInfo.fileName() +
                                                     QStringLiteral("-XXXXXX")));
        if (!reserve.open())
            return fail(error, QStringLiteral("Cannot write into %1: %2")
                                   .arg(QDir::toNativeSeparators(folder), reserve.errorString()));
        examTemp = reserve.fileName();
    }
    // From here on, each failure has to remove examTemp itself, because no temporary object owns
    // it.
    if (!writeExamFile(exam, examTemp, &problem)) {
        QFile::remove(examTemp);
        return fail(error, problem);
    }

    // 3. Swap the content folder in: the old one (any letter case) steps aside until the exam
    // is in place too.
    const QString contentPath = QDir(folder).filePath(contentName);
    const QString oldContent = platform::resolvePath(contentPath);
    QString backup;
    if (QFileInfo(oldContent).isDir()) {
        // The backup sits beside the temporary folder in the exam's directory, so renaming into it
        // never leaves that directory.
        backup = content.path() + QStringLiteral("-old");
        if (!renamePath(oldContent, backup)) {
            QFile::remove(examTemp);
            return fail(
                error,
                QStringLiteral("Cannot replace %1.").arg(QDir::toNativeSeparators(oldContent)));
        }
    }
    // With no content files no folder is moved in. Any old folder has still been moved aside, and
    // it is deleted once the exam is in place.
    const bool hasContent = !plan.content.isEmpty();
    if (hasContent && !renamePath(content.path(), contentPath)) {
        if (!backup.isEmpty())
            renamePath(backup, oldContent);
        QFile::remove(examTemp);
        return fail(error,
                    QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(contentPath)));
    }
    if (hasContent)
        QFile::setPermissions(contentPath, kFolderPermissions);

    // 4. The exam itself: one rename over the old file.
    if (!renamePath(examTemp, examPath)) {
        // Undone in reverse order. The new folder goes back to the temporary path, which
        // QTemporaryDir deletes on return, and the old folder gets its name back.
        if (hasContent)
            renamePath(contentPath, content.path());
        if (!backup.isEmpty())
            renamePath(backup, oldContent);
        QFile::remove(examTemp);
        return fail(error,
                    QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(examPath)));
    }
    // The folder now lives under contentPath, so the temporary object must no longer remove its
    // path when it goes out of scope.
    content.setAutoRemove(false);
    // The old folder is deleted only after the exam is in place, so every earlier failure could
    // still restore it.
    if (!backup.isEmpty())
        QDir(backup).removeRecursively();
    return true;
}

} // namespace exchange
