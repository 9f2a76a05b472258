/*
 * Decides which matrix, if any, comes out of a reading of a matrix text or file.
 * ReadMatrixFileAsked runs the reader as long work, which fills a shared reading, and then hands
 * that reading to AcceptedMatrix. AcceptedMatrix returns the matrix, asks the user, or shows the
 * refusal, depending on the reading's kind. The caption from ReadingCaption heads both the long
 * work and whatever is asked.
 */
#include "MatrixReadings.h"

#include <QStringList>

#include <memory>

#include "NumberFormat.h"
#include "Platform.h"
#include "Texts.h"

std::optional<TMatrix> AcceptedMatrix(TPlatform& platform, TMatrixReading reading, const QString& caption)
{
    switch (reading.Kind) {
    case TReadingKind::Matrix:
        return std::move(reading.Matrix);
    case TReadingKind::TwoReadings:
    case TReadingKind::SkipOffer: {
        // Answer 0 is the first offered answer and takes reading.Matrix. Answer 1 takes the other
        // reading, but only for TwoReadings. Any other answer gives none.
        const int answer = platform.Choose(
            QString::fromStdString(reading.Question), caption,
            {QString::fromStdString(reading.FirstAnswer), QString::fromStdString(reading.SecondAnswer)});
        if (answer == 0)
            return std::move(reading.Matrix);
        // Declining the offer to skip labels is a cancel: nothing to say.
        if (answer == 1 && reading.Kind == TReadingKind::TwoReadings)
            return std::move(reading.Other);
        return std::nullopt;
    }
    case TReadingKind::Refusal:
        platform.MessageBox(QString::fromStdString(reading.Refusal), caption, TMsgIcon::Error);
        return std::nullopt;
    }
    // Reached only for a kind that no case handles.
    return std::nullopt;
}

QString ReadingCaption(const QString& path)
{
    return QStringLiteral("Чтение «%1»").arg(FileNamePart(path));
}

std::optional<TMatrix> ReadMatrixFileAsked(TPlatform& platform, const QString& path)
{
    const QString caption = ReadingCaption(path);
    // The reading lives behind a shared pointer so that the long work and this function see one
    // result. The path and the separator are captured before the work starts.
    auto reading = std::make_shared<TMatrixReading>();
    // A false result from RunLong means the work was cancelled, so nothing is asked.
    if (!platform.RunLong(caption, [reading, file = path.toStdString(), separator = DecimalSeparator()] {
            *reading = ReadMatrixFile(file, separator);
        }))
        return std::nullopt;
    return AcceptedMatrix(platform, std::move(*reading), caption);
}
