#include "data/list_order.h"

#include <algorithm>

#include "data/text_line_file.h"

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ListTextLess for texts of ASCII alone, whose characters case-fold to their lower case, without
// decoding them: most lines of a long list are such texts.
bool AsciiListLess(QByteArrayView left, QByteArrayView right) {
    const auto [leftPart, rightPart] =
        std::mismatch(left.begin(), left.end(), right.begin(), right.end(),
                      [](char l, char r) { return AsciiLower(l) == AsciiLower(r); });
    if (leftPart != left.end() && rightPart != right.end()) {
        return AsciiLower(*leftPart) < AsciiLower(*rightPart);
    }
    if (left.size() != right.size()) {
        return left.size() < right.size();
    }
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace

bool ListTextLess(const QString& left, const QString& right) {
    const int byText = QString::compare(left, right, Qt::CaseInsensitive);
    if (byText != 0) {
        return byText < 0;
    }
    return QString::compare(left, right, Qt::CaseSensitive) < 0;
}

bool ListLineLess(QByteArrayView left, QByteArrayView right) {
    if (IsAsciiText(left) && IsAsciiText(right)) {
        return AsciiListLess(left, right);
    }
    return ListTextLess(DecodeTextLine(left), DecodeTextLine(right));
}

void SortInListOrder(TextLines& lines) {
    // Most lists hold ASCII alone: their lines need not be looked at for anything else.
    lines.StableSort(lines.IsAscii() ? &AsciiListLess : &ListLineLess);
}
