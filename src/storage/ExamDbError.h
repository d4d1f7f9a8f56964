#pragma once

#include <QString>

// A failure of the exam database layer, as data: the engine error number and its text.
// Number 0 means no error.
struct DbError {
    int number = 0;
    QString text;

    bool isSet() const { return number != 0; }
};

// The numbers callers tell apart. SQLite's own codes (26 "file is not a database", 8 read-only,
// ...) are reported unchanged with SQLite's text; busy/locked (5, 6) and cannot-open (14) map
// to the two engine numbers the messages are chosen by.
namespace DbErrorNumber {
inline constexpr int Locked = 3000;        // "ERROR 32: Database locked"
inline constexpr int FileNotFound = 3024;  // "ERROR 43: Database file missing"
inline constexpr int NotEditing = 3020;    // update or setValue without edit
inline constexpr int NoCurrentRow = 3021;  // no row to read, edit or move from
inline constexpr int UnknownIndex = 3015;  // setIndex with a name the table lacks
inline constexpr int UnknownTable = 3078;  // no such table
inline constexpr int UnknownColumn = 3265; // no such column
inline constexpr int NotSupported = 3251;  // an operation this kind of result cannot do
inline constexpr int Closed = 3420;        // the database or result was closed
inline constexpr int General = 3001;       // a failure without an SQLite code (no driver, ...)
} // namespace DbErrorNumber
