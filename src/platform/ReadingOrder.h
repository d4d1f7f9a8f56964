#pragma once

#include <QString>

namespace platform {

// The order of the lists the user picks from (exams, subcategories): as people read, without
// regard to letter case, by the user's language, numbers by value ("Module 2" before
// "Module 10"). Texts that compare equal that way keep a fixed order by their characters.
bool readingOrderLess(const QString &a, const QString &b);

} // namespace platform
