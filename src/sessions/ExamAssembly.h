#pragma once

#include <QString>

class ExamDatabase;

// Choosing the questions of a simulated exam or a skills assessment: section by section from
// the open exam's definition (basGlobals::ExamInfo.ExamInfoExamDef), or at random from the
// question table. The result is basGlobals::QArray; messages go through platform::msgBox.

// The kinds of random exam.
inline constexpr int kSimulatedExam = 1;
inline constexpr int kSkillsAssessment = 2;

// The few things the assembly asks of the window that runs it.
class ExamAssemblyView {
public:
    virtual ~ExamAssemblyView() = default;
    // The hourglass, the mode panel hidden behind the progress bar (at 0) and the status
    // "  Searching Database".
    virtual void beginSearch() = 0;
    // The status cleared and the normal pointer; the panels stay as they are.
    virtual void endSearch() = 0;
    virtual void setProgress(int percent) = 0;
    // Lets pending window events run.
    virtual void processEvents() = 0;
    // The test settings dialog, modal, with basGlobals::DialogMessage as its input; its reply is
    // left there. On OK *questions and *minutes get the chosen numbers; otherwise they stay.
    virtual void pickTestSettings(int *questions, int *minutes) = 0;
};

// Splits a section of the exam definition, "count,GroupID", both whole numbers. A text
// without "," or with a part that is not a number fails (the latter is logged).
bool GetEBDetails(const QString &section, int *count, qint32 *groupId);

// True when the exam's Info row has difficulty settings with at least two levels, each with
// its TEXT and NUMGROUP; the settings text is then put into basGlobals::DialogMessage.
bool ReadDifficultySettings(ExamDatabase &db);

// Fills QArray from the sections of the exam definition: each section's questions drawn at
// random without repeats across the exam, sorted by QID within the section. False (with QArray
// emptied) when there is no definition, a section is malformed or runs short (the latter with
// its message); the caller then builds a random exam.
bool BuildExamDefArray(ExamDatabase &db, ExamAssemblyView &view);

// Fills QArray with ExamInfoExamQuestions questions (fewer when the pool is short) drawn at
// random, web simulations never among them, in the order drawn. A skills assessment first asks
// for the count and minutes (and the difficulty levels when the exam has them) and keeps them
// in ExamInfo. groupIds, when given, restricts the draw to those subcategories (a
// comma-separated list of GroupIDs; any other text matches nothing). False when cancelled,
// nothing matches or the database fails, each with its message but the first.
bool BuildRandomExam(ExamDatabase &db, ExamAssemblyView &view, int kind,
                     const QString &groupIds = QString());

// The list of a simulated exam or skills assessment: the sections of the exam definition when
// it has any and they can be drawn, else a random exam of that kind.
bool AssembleExam(ExamDatabase &db, ExamAssemblyView &view, int kind);

// What the user confirms before a skills assessment starts.
QString SkillsAssessmentPrompt(int questions, int minutes);
