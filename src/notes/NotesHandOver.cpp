#include "notes/NotesHandOver.h"

#include "storage/ParameterString.h"

namespace {

const QString kQid = QStringLiteral("QID");
const QString kNote = QStringLiteral("Note");

NotesHandOver read(const QString &text) {
    return {GetParam(text, kQid), NoteFromParamValue(GetParam(text, kNote))};
}

} // namespace

QString NoteParamValue(const QString &note) {
    QString value;
    value.reserve(note.size());
    for (QChar c : note) {
        if (c == u'%')
            value += QStringLiteral("%25");
        else if (c == u'{')
            value += QStringLiteral("%7B");
        else if (c == u'}')
            value += QStringLiteral("%7D");
        else
            value += c;
    }
    return value;
}

QString NoteFromParamValue(const QString &value) {
    QString note;
    note.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView code = QStringView(value).mid(i, 3);
        if (code.compare(QStringLiteral("%25"), Qt::CaseInsensitive) == 0) {
            note += u'%';
            i += 2;
        } else if (code.compare(QStringLiteral("%7B"), Qt::CaseInsensitive) == 0) {
            note += u'{';
            i += 2;
        } else if (code.compare(QStringLiteral("%7D"), Qt::CaseInsensitive) == 0) {
            note += u'}';
            i += 2;
        } else {
            note += value.at(i);
        }
    }
    return note;
}

void PutNotesRequest(QString &dialogMessage, qint32 qid, const QString &note) {
    SetParam(dialogMessage, kQid, QString::number(qid));
    SetParam(dialogMessage, kNote, NoteParamValue(note));
}

NotesHandOver ReadNotesRequest(const QString &dialogMessage) {
    return read(dialogMessage);
}

void PutNotesReply(QString &notesReply, const QString &qid, const QString &storedNote) {
    SetParam(notesReply, kNote, NoteParamValue(storedNote));
    SetParam(notesReply, kQid, qid);
}

NotesHandOver ReadNotesReply(const QString &notesReply) {
    return read(notesReply);
}
