#include "startup/basGlobals.h"

namespace basGlobals {

ExamInfoRecord ExamInfo;
QString SettingsText;
QString WindowMessage;
QString DialogMessage;
QString NotesReply;
QList<qint32> QArray{0};
QString AppTitle;
QString AppTitleShort;
// Never changes; set from the start so that messages built before the main window exists
// are laid out like all others.
QString BlankLine = QStringLiteral("\r\n\r\n");
bool DebugEnabled = false;
QString CommandLineSubcategory;

void reset() {
    ExamInfo = ExamInfoRecord();
    SettingsText.clear();
    WindowMessage.clear();
    DialogMessage.clear();
    NotesReply.clear();
    QArray = {0};
    AppTitle.clear();
    AppTitleShort.clear();
    BlankLine = QStringLiteral("\r\n\r\n");
    DebugEnabled = false;
    CommandLineSubcategory.clear();
}

} // namespace basGlobals
