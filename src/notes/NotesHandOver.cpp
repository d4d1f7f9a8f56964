/*
 * Writes and reads the notes hand-over strings. Request and reply both go back through the private
 * read, which takes QID as it stands and decodes Note. The two formats differ only in the order
 * the Put functions set their keys.
 */
#include "notes/NotesHandOver.h"

#include "storage/ParameterString.h"

namespace {

const QString kQid = QStringLiteral("QID");
const QString kNote = QStringLiteral("Note");

NotesHandOver read(const QString &text) {
    return {GetParam(text, kQid), DecodedParamValue(GetParam(text, kNote))};
}

} // namespace

void PutNotesRequest(QString &dialogMessage, qint32 qid, const QString &note) {
    SetParam(dialogMessage, kQid, QString::number(qid));
    // The note is coded so that braces or a whole "{QID=...}" inside it cannot cut the item short.
    // Read decodes it back.
    SetParam(dialogMessage, kNote, CodedParamValue(note));
}

NotesHandOver ReadNotesRequest(const QString &dialogMessage) {
    return read(dialogMessage);
}

void PutNotesReply(QString &notesReply, const QString &qid, const QString &storedNote) {
    SetParam(notesReply, kNote, CodedParamValue(storedNote));
    SetParam(notesReply, kQid, qid);
}

NotesHandOver ReadNotesReply(const QString &notesReply) {
    return read(notesReply);
}
