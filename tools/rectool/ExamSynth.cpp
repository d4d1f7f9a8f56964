/*
 * Builds a synthetic ExamSource from a seed: the groups first, then each question with its type,
 * text, answers in that type's format, counters, group links, notes, web links and exhibit, and
 * finally the Info fields, which depend on how many questions each group received. All randomness
 * comes from one Draw object passed by reference through every helper, so the order of calls fixes
 * the output; adding, removing or reordering a draw changes every exam made from a given seed.
 * Draw maps the engine onto ranges itself, so results do not depend on a library's distributions.
 */
#include "ExamSynth.h"

#include <QStringList>

#include <algorithm>
#include <random>

namespace {

// The engine's output is fixed by the standard; the mapping onto a range is our own, because
// the standard distributions differ between libraries.
class Draw {
public:
    explicit Draw(quint64 seed)
        : m_engine(seed) {}
    // Reduces the raw 64-bit value modulo n, so below(5) gives 0 to 4. An n of 1, 0 or less gives
    // 0 without consuming a draw.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint64(n)); }
    // Inclusive at both ends: between(1, 5) is 1 + below(5), so 1 to 5, and between(0, 0) is 0 and
    // consumes nothing.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool oneIn(int n) { return below(n) == 0; }
    // Picks by index below(size); callers pass only the non-empty constant lists of this file.
    template <class T> const T &from(const QList<T> &list) { return list[below(int(list.size()))]; }

private:
    std::mt19937_64 m_engine;
};

// Mixes plain terms with accented, Cyrillic, Japanese and astral-plane text, quotes, an ampersand
// and a backslash, so generated questions, answers, explanations and group names carry such
// characters.
const QStringList kWords = {
    QStringLiteral("router"),      QStringLiteral("switch"),     QStringLiteral("packet"),
    QStringLiteral("subnet"),      QStringLiteral("gateway"),    QStringLiteral("firewall"),
    QStringLiteral("protocol"),    QStringLiteral("address"),    QStringLiteral("latency"),
    QStringLiteral("bandwidth"),   QStringLiteral("frame"),      QStringLiteral("segment"),
    QStringLiteral("domain"),      QStringLiteral("resolver"),   QStringLiteral("certificate"),
    QStringLiteral("cipher"),      QStringLiteral("tunnel"),     QStringLiteral("backbone"),
    QStringLiteral("Übertragung"), QStringLiteral("café"),       QStringLiteral("naïve"),
    QStringLiteral("données"),     QStringLiteral("сеть"),       QStringLiteral("ネットワーク"),
    QStringLiteral("𝛑-value"),     QStringLiteral("\"quoted\""), QStringLiteral("AT&T"),
    QStringLiteral("C:\\path"),
};
const QStringList kKeywords = {QStringLiteral("dns"),  QStringLiteral("wins"),
                               QStringLiteral("dhcp"), QStringLiteral("ospf"),
                               QStringLiteral("bgp"),  QStringLiteral("vlan")};
const QStringList kRegions = {QStringLiteral("Console"), QStringLiteral("Port1"),
                              QStringLiteral("Port2"), QStringLiteral("Power"),
                              QStringLiteral("Uplink")};

// The picture tag encloses a file name and the link tag a caption;path pair in generated texts, as
// questionText and explanation use them.
const QString kPictureTag = QStringLiteral("\\\\\\");
const QString kLinkTag = QStringLiteral("\\\\*");

// Joins between low and high words with single spaces, so words(draw, 3, 10) gives three to ten.
QString words(Draw &draw, int low, int high) {
    QStringList out;
    const int n = draw.between(low, high);
    for (int i = 0; i < n; ++i)
        out << draw.from(kWords);
    return out.join(QLatin1Char(' '));
}

// One in five texts gains a second line after CRLF, one in eight a tagged figure numbered 1 to 3,
// and one in twelve a tagged link followed by a sentence; the checks are independent, so a text
// can have all three.
QString questionText(Draw &draw, int qid) {
    QString text = QStringLiteral("Question %1: which statement about %2 holds?")
                       .arg(qid)
                       .arg(words(draw, 3, 10));
    if (draw.oneIn(5))
        text += QStringLiteral("\r\n") + words(draw, 4, 12) + QLatin1Char('.');
    if (draw.oneIn(8))
        text += kPictureTag + QStringLiteral("synth-figure-%1.png").arg(draw.between(1, 3)) +
                kPictureTag;
    if (draw.oneIn(12))
        text += kLinkTag + QStringLiteral("Case study;docs\\synth-case.htm") + kLinkTag +
                QStringLiteral(" See the case.");
    return text;
}

QString explanation(Draw &draw) {
    QString text = QStringLiteral("Because ") + words(draw, 5, 16) + QLatin1Char('.');
    if (draw.oneIn(10))
        text += kPictureTag + QStringLiteral("synth-figure-1.png") + kPictureTag +
                QStringLiteral("As shown.");
    return text;
}

// Fills the first used answers as A., B., and so on. For multiple choice, CorrectAnswer is any
// non-zero bitmask over the used answers: with used 4, all is 15 and the mask is 1 to 15. For
// single choice it is exactly one bit: with used 3 it is 1, 2 or 4.
void choiceAnswers(Draw &draw, ExamSourceQuestion &q, bool multiple) {
    const int used = draw.between(multiple ? 3 : 2, 5);
    for (int k = 0; k < used; ++k)
        q.Answers[k] = QStringLiteral("%1. %2").arg(QChar(u'A' + k)).arg(words(draw, 1, 6));
    // One in fifteen replaces the last used answer with a catch-all text, leaving the drawn mask
    // unchanged.
    if (draw.oneIn(15))
        q.Answers[used - 1] =
            multiple ? QStringLiteral("All of the above") : QStringLiteral("None of the above");
    if (multiple) {
        const int all = (1 << used) - 1;
        q.CorrectAnswer = draw.between(1, all);
    } else {
        q.CorrectAnswer = 1 << draw.below(used);
    }
}

// Type 1 gets three to five answers with a multi-bit mask, type 2 two to five with a single bit;
// types 3 to 7 write their own formats.
void fillAnswers(Draw &draw, ExamSourceQuestion &q) {
    switch (q.QTypeID) {
    case 1:
        choiceAnswers(draw, q, true);
        break;
    case 2:
        choiceAnswers(draw, q, false);
        break;
    case 3:
        // The question text drawn earlier is replaced by a simulation path; its draws were still
        // consumed, so the sequence stays the same.
        q.Question = QStringLiteral("%LVTDIR%\\sims\\synth-sim-%1.htm").arg(draw.between(1, 5));
        break;
    case 4: {
        const QString a = draw.from(kKeywords);
        const QString b = draw.from(kKeywords);
        // Half the keyword answers are two bare words, half a KEYWORD expression joining them with
        // AND; a and b may be the same keyword.
        q.Answers[0] = draw.oneIn(2) ? a + QLatin1Char(' ') + b
                                     : QStringLiteral("#KEYWORD(%1) AND KEYWORD(%2)").arg(a, b);
        break;
    }
    case 5:
        q.Answers[0] = QStringLiteral("#KEYWORD(%1) OR KEYWORD(%2)")
                           .arg(draw.from(kKeywords), draw.from(kKeywords));
        q.Answers[2] = QStringLiteral("A model answer: ") + words(draw, 8, 20) + QLatin1Char('.');
        break;
    case 6: {
        // Pairs use consecutive numbers: first 4 and pairs 3 give items 4, 5 and 6, each with its
        // matching target.
        const int pairs = draw.between(2, 5);
        const int first = draw.between(1, 5);
        for (int k = 0; k < pairs; ++k)
            q.Answers[k] = QStringLiteral("synth-item-%1.png;synth-target-%1.png").arg(first + k);
        break;
    }
    case 7: {
        const int picture = draw.between(1, 3);
        // One answer holds the picture, region file, region name and a trailing semicolon; the
        // picture and region files share a number.
        q.Answers[0] = QStringLiteral("synth-hotspot-%1.png;synth-hotspot-%1.rgn;%2;")
                           .arg(picture)
                           .arg(draw.from(kRegions));
        break;
    }
    }
}

// The first seven questions take types 1 to 7 in order, and later ones are drawn by weight. The
// weights sum to 100, so a roll of 0 to 99 lands in one slot: a roll of 50 passes type 1 (25),
// leaving 25, which is below 35, so the result is type 2.
int questionType(Draw &draw, int index) {
    if (index < 7)
        return index + 1; // every type appears once the exam has seven questions
    static const int weights[] = {25, 35, 5, 10, 5, 10, 10};
    int roll = draw.below(100);
    for (int t = 0; t < 7; ++t) {
        if (roll < weights[t])
            return t + 1;
        roll -= weights[t];
    }
    return 2;
}

// Two questions in three get no links. The rest get one or two: the first an external address
// numbered 1 to 99, the second a local path, each with its caption.
QString webLinks(Draw &draw) {
    if (!draw.oneIn(3))
        return QString();
    const int count = draw.between(1, 2);
    QString web = QStringLiteral("{WebCount=%1}").arg(count);
    for (int n = 1; n <= count; ++n) {
        const QString url =
            n == 1 ? QStringLiteral("https://www.example.org/synth/%1").arg(draw.between(1, 99))
                   : QStringLiteral("%LVTDIR%\\docs\\synth-notes.htm");
        web += QStringLiteral("{WebURL%1=%2}{WebCaption%1=Reference %1}").arg(n).arg(url);
    }
    return web;
}

// Uses one roll of 0 to 19: 0 gives the simulation exhibit (1 in 20), 1 to 4 a numbered picture
// exhibit (4 in 20), and the rest none.
QString exhibit(Draw &draw) {
    const int roll = draw.below(20);
    if (roll == 0)
        return QStringLiteral("SIM-router");
    if (roll < 5)
        return QStringLiteral("synth-exhibit-%1").arg(draw.between(1, 4));
    return QString();
}

// groupSizes and nonWebSizes are indexed by group position and count the questions linked to each
// group and those among them that are not type 3; both must have an entry for every group of exam.
void fillInfo(Draw &draw, ExamSource &exam, const QList<int> &groupSizes,
              const QList<int> &nonWebSizes) {
    ExamSourceInfo &info = exam.info;
    info.Name = QStringLiteral("Synthetic Exam %1 {CFA=N}").arg(exam.questions.size());
    info.SubjectName = QStringLiteral("Synthetic Exam (%1 questions, %2 groups)")
                           .arg(exam.questions.size())
                           .arg(exam.groups.size());
    info.Author = QStringLiteral("Ada Example and Rectool Synth");
    info.PassingScore = 700;
    // HEIOU is the question count capped at 60.
    info.HEIOU = int(std::min<qsizetype>(exam.questions.size(), 60));
    info.EMITTSEST = 90;

    // Sections draw from groups that have enough questions, never more than a group holds.
    QStringList sections;
    // Takes the first four groups with any question. Each section asks for one to five questions
    // but no more than the group holds: a group of 2 with a draw of 4 gives 2. The draw happens
    // only for groups that qualify.
    for (qsizetype g = 0; g < exam.groups.size() && sections.size() < 4; ++g) {
        if (groupSizes[g] > 0)
            sections << QStringLiteral("{Section%1=%2,%3}")
                            .arg(sections.size() + 1)
                            .arg(std::min(groupSizes[g], draw.between(1, 5)))
                            .arg(exam.groups[g].GroupID);
    }
    // With two such sections this reads {SectionCount=2}{Section1=n,id}{Section2=n,id}.
    info.ExamDef =
        QStringLiteral("{SectionCount=%1}").arg(sections.size()) + sections.join(QString());

    info.Difficulty = QStringLiteral("{NumLevels=3}{TEXT1=Easy}{NUMGROUP1=1}{TEXT2=Medium}"
                                     "{NUMGROUP2=2}{TEXT3=Hard}{NUMGROUP3=3,4}");

    QStringList subcats;
    // Adaptive subcategories skip groups whose only questions are type 3, and at most five are
    // listed.
    for (qsizetype g = 0; g < exam.groups.size() && subcats.size() < 5; ++g) {
        if (nonWebSizes[g] > 0)
            subcats << QStringLiteral("{ADPTSCID%1=%2}")
                           .arg(subcats.size() + 1)
                           .arg(exam.groups[g].GroupID);
    }
    // ADPTPDCNT is 3 when there are subcategories, matching the three levels written below, and 0
    // otherwise.
    QString adaptive = QStringLiteral("{ADPTSD=2}{ADPTSCCNT=%1}").arg(subcats.size()) +
                       subcats.join(QString()) +
                       QStringLiteral("{ADPTMAXQ=30}{ADPTNUMMIN=60}{ADPTPASS=500}{ADPTPDCNT=%1}")
                           .arg(subcats.isEmpty() ? 0 : 3);
    // Level n gets point n and value n times 10, so level 2 writes {ADPTPT2=2}{ADPTDF2=20}.
    for (int level = 1; level <= 3; ++level)
        adaptive += QStringLiteral("{ADPTPT%1=%1}{ADPTDF%1=%2}").arg(level).arg(level * 10);
    info.NewInfo =
        adaptive +
        QStringLiteral(
            "{LabCount=2}{LabCaption1=Synthetic lab}{LabLink1=%LVTDIR%\\labs\\synth-lab.htm}"
            "{LabCaption2=Lab on the web}{LabLink2=https://www.example.org/lab}"
            "{SimCount=1}{SimCaption1=Synthetic simulation}"
            "{SimLink1=%LVTDIR%\\sims\\synth-sim-1.htm}"
            "{Menu3Count=1}{Menu3Caption1=Extra}{Menu3Link1=docs\\synth-notes.htm}");
}

} // namespace

ExamSource synthesizeExam(const SynthOptions &options) {
    Draw draw(options.seed);
    ExamSource exam;
    exam.hasNotes = true;
    exam.hasWeb = true;
    exam.hasBitmap = true;

    // At least one group is made even when options.groups is zero or negative. Ids run from 1,
    // with odd ids prefixed C and even ids prefixed E.
    const int groupCount = std::max(1, options.groups);
    exam.groups.reserve(groupCount);
    for (int g = 1; g <= groupCount; ++g) {
        const QString prefix = g % 2 ? QStringLiteral("C - ") : QStringLiteral("E - ");
        exam.groups.append(
            {g, prefix + QStringLiteral("Topic %1: %2").arg(g).arg(words(draw, 1, 3))});
    }
    // These counters are zero-based while questions store one-based ids: group id g+1 is counted
    // at index g.
    QList<int> groupSizes(groupCount, 0);
    QList<int> nonWebSizes(groupCount, 0);

    exam.questions.reserve(options.questions);
    for (int i = 0; i < options.questions; ++i) {
        ExamSourceQuestion q;
        q.QID = i + 1;
        q.QTypeID = questionType(draw, i);
        q.Question = questionText(draw, q.QID);
        fillAnswers(draw, q);
        q.Explanation = explanation(draw);
        q.Priority = draw.between(1, 4);
        // One question in three was never asked; TimesRight is drawn up to TimesAsked, so it never
        // exceeds it.
        q.TimesAsked = draw.oneIn(3) ? 0 : draw.between(1, 20);
        q.TimesRight = draw.between(0, q.TimesAsked);
        // Capping by groupCount lets the loop end, since with one group only one distinct id
        // exists. Repeated ids are redrawn rather than counted.
        const int links = std::min(groupCount, draw.between(1, 3));
        while (q.Groups.size() < links) {
            const int g = draw.below(groupCount);
            if (q.Groups.contains(g + 1))
                continue;
            q.Groups.append(g + 1);
            ++groupSizes[g];
            if (q.QTypeID != 3)
                ++nonWebSizes[g];
        }
        // Sorted so group ids are ascending whatever order they were drawn in.
        std::sort(q.Groups.begin(), q.Groups.end());
        if (draw.oneIn(10))
            q.Notes = QStringLiteral("My note: ") + words(draw, 2, 8);
        q.Web = webLinks(draw);
        q.Bitmap = exhibit(draw);
        exam.questions.append(std::move(q));
    }
    // Runs last because sections and subcategories depend on the final per-group counts.
    fillInfo(draw, exam, groupSizes, nonWebSizes);
    return exam;
}
