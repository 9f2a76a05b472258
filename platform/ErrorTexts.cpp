/*
 * Turns a run error into a Russian message for the user. ExplainedError tests the error's dynamic
 * type against each error class in turn, and the first match chooses the sentence. Most sentences
 * quote the original text in parentheses and name the command through InCommand. An I/O error with
 * a system error number goes to WriteFailure, which explains that number and appends the original
 * text after a blank line. ByteSize writes the size that error needed.
 */
#include "ErrorTexts.h"

#include <QFileInfo>
#include <QLocale>

#include <cerrno>

#include "Errors.h"

namespace {

// "«Обратн. матрица»" of a command, or nothing.
QString InCommand(const QString& command)
{
    // An empty command adds nothing, so the sentence reads without it. Otherwise '&' marks and a
    // trailing "..." are dropped: "&Обратная матрица..." gives " в команде «Обратная матрица»".
    if (command.isEmpty())
        return QString();
    QString caption = command;
    caption.remove(u'&');
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return QStringLiteral(" в команде «%1»").arg(caption);
}

QString FileName(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

// A file that could not be written, by what the system said.
QString WriteFailure(const EInOutError& error, const QString& text)
{
    const QString file = FileName(error.Path);
    // The folder is named only in the permission sentence.
    const QString folder = QFileInfo(QString::fromStdString(error.Path)).absolutePath();
    QString sentence;
    switch (error.SystemError) {
    case ENOSPC:
        sentence = QStringLiteral("На диске нет места для \"%1\": нужно %2. Освободите место на диске или сохраните "
                                  "лист на другой диск.")
                       .arg(file, ByteSize(error.Bytes));
        break;
#ifdef EDQUOT
    // EDQUOT is not defined on every platform, hence the guard around this case.
    case EDQUOT:
        sentence = QStringLiteral("Ваша квота на диске исчерпана: для \"%1\" нужно %2. Удалите ненужные файлы или "
                                  "сохраните лист в другую папку.")
                       .arg(file, ByteSize(error.Bytes));
        break;
#endif
    case EACCES:
    case EPERM:
        sentence = QStringLiteral("Нет прав на запись \"%1\" в папку «%2». Сохраните лист в свою папку или "
                                  "попросите владельца папки дать права на запись.")
                       .arg(file, folder);
        break;
    case EROFS:
        sentence = QStringLiteral("Диск, на котором лежит \"%1\", доступен только для чтения. Сохраните лист на "
                                  "другой диск.")
                       .arg(file);
        break;
    case ENAMETOOLONG:
        sentence = QStringLiteral("Имя файла \"%1\" или путь к нему слишком длинные для диска. Выберите имя "
                                  "короче или папку ближе к началу диска.")
                       .arg(file);
        break;
    // Any other error number gets a general sentence that names only the file.
    default:
        sentence = QStringLiteral("Не удалось записать \"%1\". Проверьте диск и сохраните лист ещё раз.").arg(file);
        break;
    }
    return sentence + QStringLiteral("\n\n") + text;
}

} // namespace

QString ByteSize(qint64 bytes)
{
    const QLocale locale;
    // From one mebibyte up, the size gets one decimal in the locale's format, so 1572864 bytes
    // gives 1.5 with the locale's separator and "МБ". From 1024 up it is a whole number of
    // kibibytes, and below that the bare byte count.
    if (bytes >= qint64(1) << 20)
        return locale.toString(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" МБ");
    if (bytes >= 1024)
        return locale.toString(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" КБ");
    return QStringLiteral("%1 байт").arg(bytes);
}

QString ExplainedError(const ERunError& error, const QString& command)
{
    const QString text = QString::fromStdString(error.what());
    const QString where = InCommand(command);
    // With SystemError 0 the I/O message is returned unchanged, without the command name.
    if (const auto* io = dynamic_cast<const EInOutError*>(&error))
        return io->SystemError != 0 ? WriteFailure(*io, text) : text;
    // The first cast that succeeds decides the sentence, so the order of these checks matters for
    // a class that matches more than one.
    if (dynamic_cast<const ERangeError*>(&error))
        return QStringLiteral("Число или номер вне допустимых пределов (%1)%2. Проверьте номера строк и столбцов "
                              "и размеры матрицы.")
            .arg(text, where);
    if (dynamic_cast<const EIntOverflow*>(&error))
        return QStringLiteral("Целое число слишком велико (%1)%2. Возьмите меньшие размеры или числа.").arg(text, where);
    if (dynamic_cast<const EOverflow*>(&error))
        return QStringLiteral("Переполнение при вычислении (%1)%2: результат больше наибольшего числа с плавающей "
                              "точкой. Точный ответ дают «Точный определитель» и «Точная обратная матрица».")
            .arg(text, where);
    if (dynamic_cast<const EZeroDivide*>(&error))
        return QStringLiteral("Деление на ноль (%1)%2. Проверьте, не вырождена ли матрица.").arg(text, where);
    if (dynamic_cast<const EInvalidOp*>(&error))
        return QStringLiteral("Недопустимая операция с числами (%1)%2. Проверьте, нет ли в матрице бесконечностей "
                              "или NaN.")
            .arg(text, where);
    if (dynamic_cast<const EOutOfMemory*>(&error))
        return QStringLiteral("Не хватает памяти (%1)%2. Закройте ненужные рабочие листы или возьмите матрицу "
                              "меньше.")
            .arg(text, where);
    if (dynamic_cast<const EListError*>(&error))
        return QStringLiteral("Ничего не выбрано (%1)%2. Выберите строку списка и повторите.").arg(text, where);
    if (dynamic_cast<const EInvalidCast*>(&error))
        return QStringLiteral("Не выбрана матрица (%1)%2. Щёлкните по матрице и повторите команду.").arg(text, where);
    if (dynamic_cast<const EConvertError*>(&error))
        return QStringLiteral("Это не число (%1)%2. Введите число цифрами: целое, например 3, или дробное, например "
                              "2,5.")
            .arg(text, where);
    // An error of no listed class keeps its own text, without the command name.
    return text;
}
