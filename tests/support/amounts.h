#pragma once
// Amounts in tests, written as the text a user would type ("1234.56", "-0.01").

#include "util/money.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace ye::test {

// The amount of text; a text that is not an amount fails the test that wrote it and gives 0.
inline Money M(const char* text) {
    const auto value = Money::Parse(QString::fromLatin1(text));
    if (!value) {
        ADD_FAILURE() << "not an amount: \"" << text << "\"";
        return Money();
    }
    return *value;
}
// The same amount as a row value for Insert.
inline QVariant V(const char* amount) {
    return QVariant::fromValue(M(amount));
}

}  // namespace ye::test
