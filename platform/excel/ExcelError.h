#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zav::excel {

// Every failure of the spreadsheet layer: an address, sheet name or value the
// spreadsheet would refuse, a sheet that is gone, a picture that cannot be
// read, a workbook that cannot be written. Report code catches it where its
// failure stage begins.
class ExcelError : public std::exception
{
public:
    explicit ExcelError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

[[noreturn]] inline void fail(const QString& message)
{
    throw ExcelError(message);
}

}  // namespace zav::excel
