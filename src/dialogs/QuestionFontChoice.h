#pragma once

// ChooseQuestionFont: the font dialog for question texts. When "FontName" is set the dialog
// opens with it (its size's whole-number part, bold and italic); a confirmed choice writes
// "FontName", "FontSize", "FontItalic" and "FontBold" ("True"/"False"). Cancelling writes
// nothing. True when a font was chosen.
bool ChooseQuestionFont();
