#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Quarn::Testing {

/// While it lives, the C library writes and reads numbers with a decimal comma, as it does in some hosts.
class CCommaLocale {
public:
    CCommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, "German");
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;
    ~CCommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

}  // namespace Quarn::Testing
