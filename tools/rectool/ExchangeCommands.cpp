/*
 * Implements the import and export commands of rectool. runExchangeCommand sets up an offscreen
 * GUI application and passes the words after the command to importFile or exportExam. Each parses
 * its options with parseArguments and checks them before touching any file, then runs the exchange
 * plan and writer and prints a summary with remarks on left-out questions. Usage errors print the
 * problem and the usage text and return 2; other failures return 1 and success 0.
 */
#include "ExchangeCommands.h"

#include "exchange/ExchangeFormat.h"
#include "exchange/ExportPlan.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "exchange/pictures/TilePainter.h"
#include "storage/ExamSource.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSaveFile>

#include <cstdio>

namespace {

// kFailed is for a failed read, plan or write, and kUsage for wrong arguments.
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// The exam list of the program leaves out exams with shorter names.
constexpr qsizetype kShortestName = 3;

// Appends the newline and writes UTF-8, so non-ASCII names and remarks keep their characters.
void print(FILE *stream, const QString &text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

void printError(const QString &text) {
    print(stderr, QStringLiteral("rectool: ") + text);
}

int usage(const QString &problem) {
    printError(problem);
    std::fputs(exchangeUsage().toUtf8().constData(), stderr);
    return kUsage;
}

// Prints nothing, not even the heading, when there are no remarks; each remark is one indented
// line with number, label and text.
void printRemarks(const QString &heading, const QList<exchange::QuestionRemark> &remarks,
                  FILE *stream) {
    if (remarks.isEmpty())
        return;
    print(stream, heading);
    for (const exchange::QuestionRemark &remark : remarks)
        print(stream,
              QStringLiteral("  %1. %2: %3").arg(remark.number).arg(remark.label, remark.text));
}

// Reads the options of a command: the values of the named options, the other words in order.
bool parseArguments(const QStringList &args, const QStringList &options,
                    QHash<QString, QString> *values, QStringList *positional, QString *problem) {
    // An option takes the next word as its value, even one starting with --, and a repeated option
    // keeps its last value. For example, a --format F b gives values {--format: F} and positional
    // a, b. Other words starting with -- fail, while a single - is positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (options.contains(arg)) {
            if (i + 1 >= args.size()) {
                *problem = arg + QStringLiteral(" needs a value");
                return false;
            }
            values->insert(arg, args.at(++i));
        } else if (arg.startsWith(QStringLiteral("--"))) {
            *problem = QStringLiteral("unexpected argument \"%1\"").arg(arg);
            return false;
        } else {
            *positional << arg;
        }
    }
    return true;
}

int importFile(const QStringList &args) {
    QHash<QString, QString> values;
    QStringList files;
    QString problem;
    if (!parseArguments(args, {QStringLiteral("--format"), QStringLiteral("--name")}, &values,
                        &files, &problem))
        return usage(problem);
    // Exactly the input and the output must remain after the options.
    if (files.size() != 2)
        return usage(QStringLiteral("import needs FILE and OUT.rec"));
    const QString &source = files.at(0);
    const QString &out = files.at(1);

    const exchange::Format *format = nullptr;
    // An explicit format must exist and be able to read; this is checked before the file is
    // opened.
    if (values.contains(QStringLiteral("--format"))) {
        format = exchange::findFormat(values.value(QStringLiteral("--format")));
        if (!format || !format->read)
            return usage(
                QStringLiteral("--format: \"%1\" is not one of %2")
                    .arg(values.value(QStringLiteral("--format")), exchange::formatIds(false)));
    }
    // Length is measured after trimming, so "  ab " counts 2 and is rejected.
    if (values.contains(QStringLiteral("--name")) &&
        values.value(QStringLiteral("--name")).trimmed().size() < kShortestName)
        return usage(
            QStringLiteral("--name: an exam name needs at least %1 characters").arg(kShortestName));

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(source + QStringLiteral(": cannot read: ") + file.errorString());
        return kFailed;
    }
    // The whole file is read into memory and kept with its path for guessing and reading.
    const exchange::Source input{file.readAll(), source};
    if (!format)
        format = exchange::guessFormat(input);
    if (!format) {
        printError(source + QStringLiteral(": the format cannot be told from the content; give "
                                           "--format %1")
                                .arg(exchange::formatIds(false)));
        return kFailed;
    }
    exchange::Document document;
    exchange::ReadError readError;
    if (!format->read(input, &document, &readError, {})) {
        printError(source + QStringLiteral(": ") + readError.text());
        return kFailed;
    }
    const exchange::TilePainter painter;
    // Passes the input name without its last suffix, so data.v2.txt gives data.v2.
    const exchange::ImportPlan plan =
        exchange::planImport(document, QFileInfo(source).completeBaseName(), painter);
    // Tells a file with no questions apart from one whose every question was left out; only the
    // second lists the reasons.
    if (plan.questions.isEmpty()) {
        if (plan.questionsInFile == 0) {
            printError(source + QStringLiteral(": the file holds no questions"));
        } else {
            printError(source + QStringLiteral(": none of its %1 questions can be imported")
                                    .arg(plan.questionsInFile));
            printRemarks(QStringLiteral("Left out:"), plan.skipped, stderr);
        }
        return kFailed;
    }
    // --name takes precedence over the plan's default, and either one is trimmed.
    const QString name = values.value(QStringLiteral("--name"), plan.defaultExamName).trimmed();
    QString error;
    if (!exchange::writeImportedExam(plan, name, out, painter, {}, &error)) {
        printError(error);
        return kFailed;
    }
    print(stdout, QStringLiteral("Imported %1 of %2 questions (%3) into %4 as \"%5\":")
                      .arg(plan.questions.size())
                      .arg(plan.questionsInFile)
                      .arg(format->title, out, name));
    // QMap keeps its keys sorted, so types print in ascending type number.
    const QMap<int, int> counts = plan.typeCounts();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        print(stdout,
              QStringLiteral("  %1: %2").arg(exchange::questionTypeName(it.key())).arg(it.value()));
    if (!plan.content.isEmpty())
        print(stdout, QStringLiteral("Pictures: %1 in %2")
                          .arg(plan.content.size())
                          .arg(exchange::contentFolderName(out)));
    printRemarks(QStringLiteral("Left out:"), plan.skipped, stdout);
    printRemarks(QStringLiteral("Notes:"), plan.notes, stdout);
    return 0;
}

int exportExam(const QStringList &args) {
    QHash<QString, QString> values;
    QStringList files;
    QString problem;
    if (!parseArguments(args, {QStringLiteral("--format")}, &values, &files, &problem))
        return usage(problem);
    // --format is required and is checked before the file count, so a missing format is reported
    // first.
    if (!values.contains(QStringLiteral("--format")))
        return usage(QStringLiteral("export needs --format %1").arg(exchange::formatIds(true)));
    const exchange::Format *format = exchange::findFormat(values.value(QStringLiteral("--format")));
    if (!format || !format->write)
        return usage(QStringLiteral("--format: \"%1\" is not one of %2")
                         .arg(values.value(QStringLiteral("--format")), exchange::formatIds(true)));
    if (files.size() != 2)
        return usage(QStringLiteral("export needs IN.rec and OUT"));
    const QString &in = files.at(0);
    const QString &out = files.at(1);

    ExamSource exam;
    QString error;
    if (!readExamFile(in, &exam, &error)) {
        printError(error);
        return kFailed;
    }
    const exchange::TilePainter painter;
    const exchange::ExportPlan plan =
        exchange::planExport(exam, QFileInfo(in).absolutePath(), painter, format->hotSpots);
    if (plan.document.questions.isEmpty()) {
        printError(in + QStringLiteral(": none of its %1 questions can be written as %2")
                            .arg(exam.questions.size())
                            .arg(format->title));
        printRemarks(QStringLiteral("Left out:"), plan.skipped, stderr);
        return kFailed;
    }
    QStringList writerNotes;
    const QByteArray bytes = format->write(plan.document, &writerNotes);
    QSaveFile file(out);
    // QSaveFile writes to a temporary file and replaces OUT only on commit, so a failed or short
    // write leaves any existing OUT as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        printError(out + QStringLiteral(": cannot write: ") + file.errorString());
        return kFailed;
    }
    print(stdout, QStringLiteral("Exported %1 of %2 questions to %3 (%4).")
                      .arg(plan.document.questions.size())
                      .arg(exam.questions.size())
                      .arg(out, format->title));
    printRemarks(QStringLiteral("Left out (QID):"), plan.skipped, stdout);
    // Plan notes are shown with QID and label and writer notes as plain lines, both under one
    // shared heading.
    QList<exchange::QuestionRemark> notes = plan.notes;
    if (!notes.isEmpty() || !writerNotes.isEmpty()) {
        print(stdout, QStringLiteral("Notes:"));
        for (const exchange::QuestionRemark &note : std::as_const(notes))
            print(stdout,
                  QStringLiteral("  QID %1 (%2): %3").arg(note.number).arg(note.label, note.text));
        for (const QString &note : std::as_const(writerNotes))
            print(stdout, QStringLiteral("  ") + note);
    }
    return 0;
}

} // namespace

// These are the same two words that runExchangeCommand dispatches on.
bool isExchangeCommand(const QString &command) {
    return command == QLatin1String("import") || command == QLatin1String("export");
}

int runExchangeCommand(int argc, char *argv[]) {
    // The tiles are drawn without a screen; no display is needed or used. The toolkit's own
    // remarks about that set-up (a missing runtime folder, ...) are no concern of the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only critical and fatal messages reach the user; debug, info and warning messages are
    // dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            print(stderr, QStringLiteral("rectool: ") + message);
    });
    // Constructed only after the environment variable is set, since the platform plugin is chosen
    // during construction.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Anything other than import runs export, and first() needs at least one argument, so the
    // command word is expected to have passed isExchangeCommand.
    if (args.first() == QLatin1String("import"))
        return importFile(args.mid(1));
    return exportExam(args.mid(1));
}

// The first list names the formats that can be read and the second those that can be written,
// matching the checks in importFile and exportExam.
QString exchangeUsage() {
    return QStringLiteral(
               "usage: rectool import FILE [--format %1] [--name \"Exam name\"] OUT.rec\n"
               "       rectool export --format %2 IN.rec OUT\n"
               "\n"
               "  import  reads a question file and writes the exam OUT.rec, its pictures in the\n"
               "          folder OUT_files beside it; the format is guessed from the content\n"
               "          unless given, the exam's name taken from the file unless given\n"
               "  export  writes the questions of an exam that the format can carry to OUT\n")
        .arg(exchange::formatIds(false), exchange::formatIds(true));
}
