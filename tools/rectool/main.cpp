// rectool: builds exam files from JSON sources, dumps them back, makes synthetic exams, and
// imports and exports the question files of other programs.

#include "ExamSynth.h"
#include "ExchangeCommands.h"
#include "storage/ExamSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Exit status 1 means the command was understood but its work failed; 2 means the command line
// itself was wrong; 0 is success.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: rectool build SOURCE.json OUT.rec\n"
    "       rectool dump IN.rec\n"
    "       rectool synth --questions N --groups G [--seed S] OUT.rec\n"
    "\n"
    "  build  checks the whole JSON source, then writes the exam file; an existing OUT.rec\n"
    "         is replaced only by a complete new file\n"
    "  dump   writes the JSON source of an exam file (texts unscrambled) to standard output;\n"
    "         an exam the program cannot use is written too, with a failing status and the\n"
    "         reason\n"
    "  synth  writes a synthetic exam with every question type, for tests and benchmarks;\n"
    "         the same seed (default 1) gives the same exam\n";

// Each message gets the "rectool: " prefix and a newline, and is converted to UTF-8 before going
// to standard error.
void printError(const QString &text) {
    std::fputs(("rectool: " + text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// An empty problem prints only the usage text, as when no command is given. In every case both
// usage texts go to standard error and the result is status 2.
int usage(const QString &problem) {
    if (!problem.isEmpty())
        printError(problem);
    std::fputs(kUsageText, stderr);
    std::fputs(("\n" + exchangeUsage()).toUtf8().constData(), stderr);
    return kUsage;
}

// OUT.rec is not touched when SOURCE.json cannot be read or does not parse, because writeExamFile
// is reached only after both succeed.
int build(const QString &sourcePath, const QString &outPath) {
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(sourcePath + QStringLiteral(": cannot read: ") + file.errorString());
        return kFailed;
    }
    const QByteArray json = file.readAll();
    ExamSource exam;
    QString error;
    if (!parseExamSource(json, &exam, &error)) {
        printError(sourcePath + QStringLiteral(": ") + error);
        return kFailed;
    }
    if (!writeExamFile(exam, outPath, &error)) {
        printError(error);
        return kFailed;
    }
    return 0;
}

int dump(const QString &path) {
    ExamSource exam;
    QString error;
    QStringList notes;
    // A file that cannot be read stops here, before anything is written to standard output. Notes
    // from reading go to standard error, one per line, and do not change the status.
    if (!readExamFile(path, &exam, &error, &notes)) {
        printError(error);
        return kFailed;
    }
    for (const QString &note : notes)
        printError(path + QStringLiteral(": note: ") + note);
    QFile out;
    // Standard output is wrapped in a QFile so that a short write or a failed flush can be
    // detected and turned into a failing status.
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        printError(QStringLiteral("cannot write to standard output"));
        return kFailed;
    }
    // An exam the program cannot use is still written out, so that it can be mended in its
    // source, but the status says it is not valid, and why.
    QString invalid;
    // Validation runs before the JSON is written, but its reason is printed only afterwards, so
    // the full source still reaches standard output.
    const bool valid = validateExamSource(exam, &invalid);
    const QByteArray json = examSourceToJson(exam);
    if (out.write(json) != json.size() || !out.flush()) {
        printError(QStringLiteral("cannot write to standard output: ") + out.errorString());
        return kFailed;
    }
    if (!valid) {
        printError(path + QStringLiteral(": not a valid exam: ") + invalid);
        return kFailed;
    }
    return 0;
}

// Both bounds are inclusive, and text that does not parse gives nullopt. For example, "0" with low
// 1 is rejected, while "2000000" with high 2000000 is accepted.
std::optional<qulonglong> number(const QString &text, qulonglong low, qulonglong high) {
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

int synth(const QStringList &args) {
    SynthOptions options;
    std::optional<qulonglong> questions;
    std::optional<qulonglong> groups;
    QString outPath;
    // An option takes the next argument verbatim as its value, so "--seed --x" tries to parse
    // "--x" as a number. Only one plain argument is allowed, and it becomes OUT.rec.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool isOption = arg == QStringLiteral("--questions") ||
                              arg == QStringLiteral("--groups") || arg == QStringLiteral("--seed");
        if (isOption) {
            if (i + 1 >= args.size())
                return usage(arg + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            std::optional<qulonglong> parsed;
            if (arg == QStringLiteral("--seed")) {
                // A seed may be any 64-bit value, including 0.
                parsed = number(value, 0, std::numeric_limits<qulonglong>::max());
                if (parsed)
                    options.seed = *parsed;
            } else {
                // The upper limit of 2000000 keeps the later int conversions in range.
                parsed = number(value, 1, 2000000);
                (arg == QStringLiteral("--questions") ? questions : groups) = parsed;
            }
            if (!parsed)
                return usage(QStringLiteral("%1: \"%2\" is not a valid value").arg(arg, value));
        } else if (arg.startsWith(QStringLiteral("--")) || !outPath.isEmpty()) {
            return usage(QStringLiteral("unexpected argument \"%1\"").arg(arg));
        } else {
            outPath = arg;
        }
    }
    // The seed is optional here; without --seed it keeps whatever SynthOptions starts with.
    if (!questions || !groups || outPath.isEmpty())
        return usage(QStringLiteral("synth needs --questions, --groups and OUT.rec"));
    options.questions = int(*questions);
    options.groups = int(*groups);

    const ExamSource exam = synthesizeExam(options);
    QString error;
    if (!writeExamFile(exam, outPath, &error)) {
        printError(error);
        return kFailed;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    // The exchange commands are handed off before any QCoreApplication exists, because they create
    // their own application object for drawing pictures.
    if (argc > 1 && isExchangeCommand(QString::fromLocal8Bit(argv[1])))
        return runExchangeCommand(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(QString());
    const QString command = args.first();
    // Asking for help prints both usage texts to standard output with status 0, unlike a
    // command-line error.
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        std::fputs(kUsageText, stdout);
        std::fputs(("\n" + exchangeUsage()).toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QStringLiteral("build")) {
        // Exactly two operands are required; a third argument is rejected rather than ignored.
        if (args.size() != 3)
            return usage(QStringLiteral("build needs SOURCE.json and OUT.rec"));
        return build(args[1], args[2]);
    }
    if (command == QStringLiteral("dump")) {
        if (args.size() != 2)
            return usage(QStringLiteral("dump needs IN.rec"));
        return dump(args[1]);
    }
    if (command == QStringLiteral("synth"))
        return synth(args.mid(1));
    return usage(QStringLiteral("unknown command \"%1\"").arg(command));
}
