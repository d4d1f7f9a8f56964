#pragma once

// What the QTI fuzz targets share: pictures without the screen libraries, and the check that an
// import plans only questions that the exam check accepts, hot-spot region files included.

#include "FuzzSupport.h"
#include "exchange/ImportPlan.h"
#include "exchange/ImportWriter.h"
#include "presentation/HotSpotRegions.h"
#include "storage/ExamSource.h"

namespace fuzz {

// A "picture" is any data starting with "P" (PNG data as it is, with a 16 x 8 header for the
// hot spots' scaling); anything else cannot be read. Tiles are their words.
class QtiPictures final : public exchange::PictureWork {
public:
    std::optional<QByteArray> toPng(const QByteArray &data) const override {
        if (!data.startsWith('P'))
            return std::nullopt;
        return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x08", 24) + data;
    }
    QByteArray drawTile(exchange::TileKind, const QString &text) const override {
        return text.toUtf8().prepend("TILE ");
    }
    std::optional<QString> tileText(const QByteArray &png) const override {
        if (!png.startsWith("TILE "))
            return std::nullopt;
        return QString::fromUtf8(png.mid(5));
    }
};

inline void checkImport(const exchange::Document &document) {
    for (const exchange::Picture &picture : document.pictures)
        FUZZ_CHECK(!picture.name.contains(QLatin1Char('/')) &&
                       !picture.name.contains(QLatin1Char('\\')) &&
                       !picture.name.startsWith(QLatin1Char('.')),
                   picture.name);
    const QtiPictures pictures;
    const exchange::ImportPlan plan = exchange::planImport(document, QStringLiteral("f"), pictures);
    FUZZ_CHECK(plan.questions.size() + plan.skipped.size() == document.questions.size(),
               QString::number(plan.questions.size()));
    const ExamSource exam =
        exchange::buildExamSource(plan, QStringLiteral("Fuzzed"), QStringLiteral("f_files"));
    QString problem;
    FUZZ_CHECK(plan.questions.isEmpty() || validateExamSource(exam, &problem), problem);
    for (const exchange::ContentFile &file : plan.content) {
        FUZZ_CHECK(!file.name.contains(QLatin1Char('/')) && !file.name.contains(QLatin1Char('\\')),
                   file.name);
        if (file.kind != exchange::ContentFile::Kind::RegionFile)
            continue;
        const HotSpotRegions regions = ParseHotSpotRegions(file.text, file.name);
        FUZZ_CHECK(regions.problems.isEmpty(), regions.problems.join(QLatin1Char('\n')));
    }
    for (const ExamSourceQuestion &question : plan.questions) {
        if (question.QTypeID != 7)
            continue;
        const QString regionFile = question.Answers[0].section(QLatin1Char(';'), 1, 1);
        const QString right = question.Answers[0].section(QLatin1Char(';'), 2, 2);
        for (const exchange::ContentFile &file : plan.content) {
            if (file.name == regionFile)
                FUZZ_CHECK(ParseHotSpotRegions(file.text, file.name)
                               .names()
                               .contains(right, Qt::CaseInsensitive),
                           file.text + QLatin1Char('|') + right);
        }
    }
}

} // namespace fuzz
