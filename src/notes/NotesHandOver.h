#pragma once

#include <QString>

// The notes hand-overs between the question window and the notes window, as parameter
// strings: the request in DialogMessage ("QID", "Note") and the saved note in NotesReply
// ("Note", "QID").
//
// A note is free text and may hold "{", "}" or a whole "{QID=...}" item, which a parameter
// string would cut short or read as a key of its own. The note's value therefore travels coded
// (CodedParamValue); a note without "%", "{" or "}" reads as typed.

struct NotesHandOver {
    QString qid;  // the question ID as text
    QString note; // the note as typed or stored
};

// Sets "QID" and then "Note" in dialogMessage.
void PutNotesRequest(QString &dialogMessage, qint32 qid, const QString &note);
NotesHandOver ReadNotesRequest(const QString &dialogMessage);

// Sets "Note" and then "QID" in notesReply.
void PutNotesReply(QString &notesReply, const QString &qid, const QString &storedNote);
NotesHandOver ReadNotesReply(const QString &notesReply);
