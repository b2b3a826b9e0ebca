/*
 * Converts numbers to text and text to numbers under an explicit culture. For writing, a finite
 * double, float or 64-bit integer becomes decimal digits with a scale, which are rounded as text
 * and laid out by a one-letter standard format or a custom pattern. NaN and infinities are
 * answered before that, because the digit code takes finite values only. For reading, one scanner
 * splits the text into sign, digits and exponent as the styles allow; the result then becomes a
 * floating value, which may be infinite, or a whole number checked against its limits. No state is
 * kept between calls.
 */
#include "engine/format/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/format/FormatError.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.digits x 10^scale; empty digits mean zero.

struct Digits {
    // Can stay true when no digits are left, as for -0.0 or a small negative rounded away; code
    // that writes a sign must check the digits too.
    bool negative = false;
    // Starts with a non-zero digit and ends with one, so 1200 is "12" with scale 4 and an empty
    // text is a sure test for zero.
    std::string digits;
    // Position of the decimal point counted from the first digit: 123.45 has 3, and 0.05 is "5"
    // with -1.
    int scale = 0;
};

// Run after each step that may leave zeros at the end. Zero gets scale 0, so no old scale can leak
// into later sums.
void TrimTrailingZeros(Digits& x) {
    while (!x.digits.empty() && x.digits.back() == '0') x.digits.pop_back();
    if (x.digits.empty()) x.scale = 0;
}

// Reads the output of to_chars in scientific form: "-1.2345e+02", "5e-07".
Digits FromScientific(std::string_view text) {
    // For "-1.2345e+02" the digits are "12345" and the exponent 2, so the scale is 3: 0.12345 x
    // 10^3 = 123.45. The text must contain an 'e', which to_chars writes for finite values.
    Digits x;
    std::size_t p = 0;
    if (p < text.size() && text[p] == '-') {
        x.negative = true;
        ++p;
    }
    std::size_t e = text.find('e', p);
    for (std::size_t i = p; i < e; ++i)
        if (text[i] != '.') x.digits.push_back(text[i]);
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // from_chars accepts a minus but no plus; with the plus left in, "+02" would read as 0.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // In scientific form the leading digit is 0 just for zero itself ("0.00e+00"). The sign found
    // above is kept even then.
    std::size_t lead = x.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        x.digits.clear();
        x.scale = 0;
        return x;
    }
    x.scale = exponent + 1;
    TrimTrailingZeros(x);
    return x;
}

// The `precision` most significant digits, correctly rounded from the binary value. The first of
// them stands before the point, hence `precision - 1` decimals for to_chars.
template <class F>
Digits SignificantDigits(F value, int precision) {
    // Room for the longest request: IsStandard allows precisions up to 99, so "E99" asks for 100
    // digits, at most 107 characters with sign, point and exponent.
    char buffer[128];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// The fewest digits that read back as the same F. F matters: 0.1f gives "1" as a float, but would
// give a long tail of digits once widened to double.
template <class F>
Digits ShortestDigits(F value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// The minus is cut from the text and the value is not negated, so the smallest 64-bit integer
// works too.
Digits IntegerDigits(long long value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Digits x;
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (!text.empty() && text.front() == '-') {
        x.negative = true;
        text.remove_prefix(1);
    }
    if (text == "0") return x;
    x.digits = std::string(text);
    // Must be taken before trimming: 1200 has scale 4, then the digits shrink to "12".
    x.scale = static_cast<int>(x.digits.size());
    TrimTrailingZeros(x);
    return x;
}

// Keeps `keep` leading digits, rounding half away from zero on the decimal digits.
void RoundToDigitCount(Digits& x, int keep) {
    // Enough digits already, or fewer than asked; missing ones are read as zeros by DigitAt.
    if (keep >= static_cast<int>(x.digits.size())) return;
    // The rounding position lies more than one place before the first digit, so the value is below
    // a tenth of the last unit kept: 0.004 to one decimal is 0.
    if (keep < 0) {
        x.digits.clear();
        x.scale = 0;
        return;
    }
    // With `keep` 0 the first digit alone decides: 0.6 to no decimals becomes 1, 0.4 becomes zero.
    bool up = x.digits[static_cast<std::size_t>(keep)] >= '5';
    x.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.digits[static_cast<std::size_t>(i)] == '9') --i;
        // All kept digits were 9, or none were kept, so the carry makes a new leading digit: 9.96
        // to one decimal is "996" with scale 1, cut to "99", then "1" with scale 2, which is 10.
        if (i < 0) {
            x.digits = "1";
            x.scale += 1;
            return;
        }
        x.digits[static_cast<std::size_t>(i)]++;
        // The nines passed by the carry are now zeros, so they are dropped: "1295" cut to three
        // digits becomes "13".
        x.digits.resize(static_cast<std::size_t>(i + 1));
    }
    TrimTrailingZeros(x);
}

// `scale` digits stand before the point, so 123.456 (scale 3) to two decimals keeps 5 digits,
// "12346". The sum may be zero or negative for small values, which RoundToDigitCount handles.
void RoundToDecimals(Digits& x, int decimals) { RoundToDigitCount(x, x.scale + decimals); }

// ---------------------------------------------------------------------------------------------
// The number being formatted, whatever its type.

struct Source {
    // Tells which of the fields below holds the number. The Format functions fill this struct by
    // position, so the order of its members matters.
    enum class Kind { Double, Float, Integer } kind;
    double d = 0;
    float f = 0;
    long long i = 0;

    // The digits custom and fixed formats start from.
    Digits ForRounding() const {
        // Starting from 15 or 7 digits hides binary noise before the decimal rounding. The double
        // 1.005 lies slightly under its written value, but 15 digits give "1005", so two decimals
        // give 1.01 and not 1.00. Digits past that count are written as zeros.
        switch (kind) {
            case Kind::Double: return SignificantDigits(d, 15);
            case Kind::Float: return SignificantDigits(f, 7);
            case Kind::Integer: return IntegerDigits(i);
        }
        return {};
    }
    // Digits for formats that count significant digits. Integers are rounded on their decimal
    // text, half away from zero: 1250 to two digits is "13" with scale 4.
    Digits Significant(int precision) const {
        switch (kind) {
            case Kind::Double: return SignificantDigits(d, precision);
            case Kind::Float: return SignificantDigits(f, precision);
            case Kind::Integer: {
                Digits x = IntegerDigits(i);
                RoundToDigitCount(x, precision);
                return x;
            }
        }
        return {};
    }
    Digits Shortest() const {
        switch (kind) {
            case Kind::Double: return ShortestDigits(d);
            case Kind::Float: return ShortestDigits(f);
            case Kind::Integer: return IntegerDigits(i);
        }
        return {};
    }
    // The largest scale that General writes without an exponent, unless the number itself has more
    // digits.
    int DefaultGeneralDigits() const { return kind == Kind::Float ? 7 : 15; }
};

std::string InvalidFormat(std::string_view format) {
    return "Format specifier '" + std::string(format) + "' was invalid.";
}

// Digits before the point, filled up with the zeros that trimming removed: "12" with scale 4 gives
// "1200". Below 1 it is empty, and each caller decides whether to show a "0".
std::string IntegerPart(const Digits& x) {
    if (x.scale <= 0) return "";
    std::string out = x.digits.substr(0, std::min<std::size_t>(x.digits.size(), static_cast<std::size_t>(x.scale)));
    out.append(static_cast<std::size_t>(x.scale) - out.size(), '0');
    return out;
}

// Reads the digit text as if it had endless zeros on both sides. For 0.05 ("5", scale -1) the
// first decimal is index -1, a zero, and the second is index 0, the 5.
char DigitAt(const Digits& x, int index) {
    if (index < 0 || index >= static_cast<int>(x.digits.size())) return '0';
    return x.digits[static_cast<std::size_t>(index)];
}

std::string Group(const std::string& integer, const Culture& culture) {
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int k = 0; k < n; ++k) {
        // A separator goes where a multiple of three digits remains: with 7 digits after the first
        // and the fourth, "1,234,567". The test on k keeps "123" from starting with one.
        if (k > 0 && (n - k) % 3 == 0) out += culture.groupSeparator;
        out += integer[static_cast<std::size_t>(k)];
    }
    return out;
}

// Zero has no sign, so pass the digits after rounding: -0.001 with two decimals is "0.00", not
// "-0.00".
std::string Sign(const Digits& x, const Culture& culture) {
    return x.negative && !x.digits.empty() ? culture.negativeSign : std::string();
}

std::string Exponent(int exponent, int minDigits, const Culture& culture) {
    std::string out = exponent < 0 ? culture.negativeSign : culture.positiveSign;
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

// Writes all digits of x, plainly or with an exponent; `maxDigits` affects that choice and does no
// rounding, so callers round first.
std::string General(const Digits& x, int maxDigits, const Culture& culture) {
    if (x.digits.empty()) return "0";
    int pointAt = x.scale;
    // With 15 digits, 1e14 (scale 15) is written out and 1e15 becomes "1E+15". At the small end
    // 0.00012 (scale -3) stays plain and 0.000012 (scale -4) becomes "1.2E-05".
    bool scientific = pointAt > maxDigits || pointAt < -3;
    if (scientific) pointAt = 1;
    std::string out = Sign(x, culture);
    int index = 0, count = static_cast<int>(x.digits.size());
    if (pointAt > 0) {
        // DigitAt supplies trimmed zeros, so "12" with scale 4 gives "1200" and the index then
        // passes the last digit, which leaves out the decimal mark.
        for (; index < pointAt; ++index) out += DigitAt(x, index);
    } else {
        out += '0';
    }
    if (index < count || pointAt < 0) {
        out += culture.decimalSeparator;
        // Zeros between the mark and the first digit: three for 0.00012, whose scale is -3.
        for (int z = pointAt; z < 0; ++z) out += '0';
        for (; index < count; ++index) out += x.digits[static_cast<std::size_t>(index)];
    }
    if (scientific) out += "E" + Exponent(x.scale - 1, 2, culture);
    return out;
}

// Gives the text without a sign. x is a copy, so the caller doesn't see the rounding and has to
// round its own digits again before it asks for the sign.
std::string Fixed(Digits x, int decimals, bool grouped, const Culture& culture) {
    RoundToDecimals(x, decimals);
    std::string integer = IntegerPart(x);
    if (integer.empty()) integer = "0";
    std::string out = grouped ? Group(integer, culture) : integer;
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int k = 0; k < decimals; ++k) out += DigitAt(x, x.scale + k);
    }
    return out;
}

// The pattern's signs and symbols come from the culture, while the number goes in unscanned, so a
// '-' or '%' in it is left alone. Other bytes are copied one by one, which keeps UTF-8 text whole.
std::string ApplyPattern(std::string_view pattern, const std::string& number, const Culture& culture) {
    std::string out;
    for (char c : pattern) {
        if (c == 'n') out += number;
        else if (c == '%') out += culture.percentSymbol;
        else if (c == '-') out += culture.negativeSign;
        else out += c;
    }
    return out;
}

// `letter` must be an ASCII letter, as IsStandard ensures, and a `precision` of -1 means none was
// given. `format` is used for the error message alone.
std::string FormatStandard(const Source& source, char letter, int precision, std::string_view format,
                           const Culture& culture) {
    char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    switch (upper) {
        case 'R': {
            // The precision is ignored here. A double may need 17 digits to read back the same, so
            // the limit grows with the digits and a long value is not pushed into exponent form
            // for its length alone.
            Digits x = source.Shortest();
            return General(x, std::max(static_cast<int>(x.digits.size()), source.DefaultGeneralDigits()), culture);
        }
        case 'G': {
            // "G0" counts as "G" without a precision.
            if (precision <= 0) {
                Digits x = source.Shortest();
                return General(x, std::max(static_cast<int>(x.digits.size()), source.DefaultGeneralDigits()), culture);
            }
            return General(source.Significant(precision), precision, culture);
        }
        case 'F':
        case 'N': {
            Digits x = source.ForRounding();
            std::string text = Fixed(x, precision < 0 ? 2 : precision, upper == 'N', culture);
            // Fixed rounded a copy; this repeats it so that Sign sees whether anything is left of
            // the number.
            RoundToDecimals(x, precision < 0 ? 2 : precision);
            return Sign(x, culture) + text;
        }
        case 'P': {
            Digits x = source.ForRounding();
            // Multiplies by 100 by moving the point: 0.1234 has scale 0, then 2, which is 12.34.
            // No binary multiplication is involved, so no new error arises. Zero must keep scale
            // 0.
            if (!x.digits.empty()) x.scale += 2;
            int decimals = precision < 0 ? 2 : precision;
            std::string text = Fixed(x, decimals, true, culture);
            RoundToDecimals(x, decimals);
            // Decided after rounding, so a tiny negative share that shows as zero takes the
            // positive pattern.
            bool negative = x.negative && !x.digits.empty();
            return ApplyPattern(negative ? culture.percentNegativePattern : culture.percentPositivePattern, text,
                                culture);
        }
        case 'E': {
            int decimals = precision < 0 ? 6 : precision;
            // One digit goes before the mark. 1500 with "E2" asks for 3 digits, gets "15" with
            // scale 4, and DigitAt fills the second decimal: "1.50E+003".
            Digits x = source.Significant(decimals + 1);
            std::string out = Sign(x, culture);
            out += DigitAt(x, 0);
            if (decimals > 0) {
                out += culture.decimalSeparator;
                for (int k = 1; k <= decimals; ++k) out += DigitAt(x, k);
            }
            out += letter;  // keeps the case asked for, as "e" gives "1.5e+003"
            // Zero has scale 0, which would give the exponent -1 without this case.
            out += Exponent(x.digits.empty() ? 0 : x.scale - 1, 3, culture);
            return out;
        }
        case 'D': {
            // Zero padding is defined for whole numbers; a double or a float is refused even when
            // its value is whole.
            if (source.kind != Source::Kind::Integer) throw FormatError(InvalidFormat(format));
            Digits x = IntegerDigits(source.i);
            std::string integer = IntegerPart(x);
            if (integer.empty()) integer = "0";
            // The precision counts digits without the sign: -5 with "D3" gives "-005".
            if (static_cast<int>(integer.size()) < precision)
                integer.insert(0, static_cast<std::size_t>(precision) - integer.size(), '0');
            return Sign(x, culture) + integer;
        }
        default: throw FormatError(InvalidFormat(format));
    }
}

// ---------------------------------------------------------------------------------------------
// Custom patterns.

// Splits at ";" outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format) {
    // Gives one to three views into `format`, which must outlive them. There is at least one, so
    // callers may read the first without a check.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Steps over the escaped character, so "\;" does not split.
            ++i;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Takes several bytes in UTF-8, so Walk compares and skips its full length instead of one char.
constexpr std::string_view kPerMille = "\u2030";

// What Analyze learns about a section before a digit is written. The scaling and rounding in
// FormatCustom and the placement in EmitCustom rest on it.
struct Layout {
    int integerPlaceholders = 0;
    int firstZero = -1;  // index of the first '0' among the integer placeholders
    bool hasPoint = false;
    int maxFraction = 0;
    // Decimals shown even when zero, counted up to the last '0': "0.0#0" has 3, because the '#'
    // before that '0' must hold its place.
    int minFraction = 0;
    bool grouping = false;
    // Each one divides the number by 1000.
    int scalingCommas = 0;
    int percent = 0;
    int perMille = 0;
};

// Calls visit(kind, text) for each element: 'l' literal text, or the pattern character itself.
template <class Visit>
void Walk(std::string_view section, Visit visit) {
    // Analyze and EmitCustom both go through this walk, so they agree on what is a placeholder and
    // what is text; a new pattern character must be known to both.
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            std::size_t end = section.find(c, i + 1);
            // A quote that is not closed runs to the end of the section.
            if (end == std::string_view::npos) end = section.size();
            visit('l', section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            // A backslash at the very end has nothing to escape and gives no output.
            if (i + 1 < section.size()) visit('l', section.substr(i + 1, 1));
            ++i;
        } else if (section.substr(i, kPerMille.size()) == kPerMille) {
            visit('m', kPerMille);
            i += kPerMille.size() - 1;
        } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            visit(c, section.substr(i, 1));
        } else {
            // One byte at a time; a multi-byte character comes out whole because its bytes are
            // visited in order.
            visit('l', section.substr(i, 1));
        }
    }
}

Layout Analyze(std::string_view section) {
    Layout layout;
    bool inFraction = false;
    // The meaning of a comma depends on what follows it, so commas wait here. A later integer
    // placeholder makes them grouping, as in "#,##0"; the point or the end of the section makes
    // them scaling, as in "0,,".
    int pendingCommas = 0;
    Walk(section, [&](char kind, std::string_view) {
        switch (kind) {
            case '0':
            case '#':
                if (!inFraction) {
                    // A comma before the first placeholder has no effect.
                    if (pendingCommas > 0 && layout.integerPlaceholders > 0) layout.grouping = true;
                    pendingCommas = 0;
                    if (kind == '0' && layout.firstZero < 0) layout.firstZero = layout.integerPlaceholders;
                    layout.integerPlaceholders++;
                } else {
                    layout.maxFraction++;
                    if (kind == '0') layout.minFraction = layout.maxFraction;
                }
                break;
            case '.':
                if (!inFraction) {
                    inFraction = true;
                    layout.hasPoint = true;
                    // Commas directly before the point scale: "0,.0" shows 1500 as "1.5".
                    if (layout.integerPlaceholders > 0) layout.scalingCommas += pendingCommas;
                    pendingCommas = 0;
                }
                break;
            case ',':
                if (!inFraction) pendingCommas++;
                break;
            case '%': layout.percent++; break;
            case 'm': layout.perMille++; break;
            default: break;
        }
    });
    if (!inFraction && layout.integerPlaceholders > 0) layout.scalingCommas += pendingCommas;
    return layout;
}

// x must already be scaled and rounded to `layout.maxFraction` decimals, since digits past that
// are dropped here. The sign is left to the caller.
std::string EmitCustom(std::string_view section, const Layout& layout, const Digits& x, const Culture& culture) {
    std::string integer = IntegerPart(x);
    // Placeholders from the first '0' onwards must show a digit: "#00" has the first zero at index
    // 1 of 3, so at least 2 digits. Without a '0' the value zero shows no integer digit.
    int minInteger = layout.firstZero < 0 ? 0 : layout.integerPlaceholders - layout.firstZero;
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
    // Grouping comes after the zero padding, so 12 in "0,000" is filled to "0012" and then written
    // "0,012".
    if (layout.grouping) integer = Group(integer, culture);

    std::string fraction;
    // Takes all allowed decimals, then the loop below drops zeros past the required ones: 1.5 in
    // "0.0##" goes from "500" to "5".
    for (int k = 0; k < layout.maxFraction; ++k) fraction += DigitAt(x, x.scale + k);
    while (static_cast<int>(fraction.size()) > layout.minFraction && fraction.back() == '0') fraction.pop_back();

    std::string out;
    int integerIndex = 0, fractionIndex = 0;
    bool inFraction = false, integerWritten = false;
    int size = static_cast<int>(integer.size());
    Walk(section, [&](char kind, std::string_view text) {
        switch (kind) {
            case '0':
            case '#':
                if (inFraction) {
                    // Placeholders past the trimmed fraction write nothing, but literals among
                    // them still appear.
                    if (fractionIndex < static_cast<int>(fraction.size()))
                        out += fraction[static_cast<std::size_t>(fractionIndex)];
                    fractionIndex++;
                } else if (layout.grouping) {
                    // With grouping the whole integer goes out at the first placeholder and the
                    // later ones add nothing, because the separators shift the digit positions.
                    if (integerIndex++ == 0) out += integer;
                    integerWritten = true;
                } else {
                    int n = layout.integerPlaceholders;
                    // Digits are lined up with the placeholders from the right, and the first
                    // placeholder also takes the surplus. 12345 in "00-00" has one digit too many,
                    // so "1" goes first, then "23-45", giving "123-45".
                    if (integerIndex == 0 && size > n) out += integer.substr(0, static_cast<std::size_t>(size - n));
                    int index = size - n + integerIndex;
                    // A negative index means the number is shorter than the pattern and this place
                    // stays empty.
                    if (index >= 0) out += integer[static_cast<std::size_t>(index)];
                    integerIndex++;
                    integerWritten = true;
                }
                break;
            case '.':
                if (!inFraction) {
                    // A pattern without integer placeholders (".##") still shows a non-zero integer part.
                    if (!integerWritten && layout.integerPlaceholders == 0) out += IntegerPart(x);
                    integerWritten = true;
                    inFraction = true;
                    // No decimal mark without decimals after it: 5 in "0.##" is "5".
                    if (!fraction.empty()) out += culture.decimalSeparator;
                }
                break;
            case ',': break;
            case '%': out += culture.percentSymbol; break;
            default: out += text; break;
        }
    });
    if (!integerWritten && layout.integerPlaceholders == 0) out += IntegerPart(x);
    return out;
}

std::string FormatCustom(const Source& source, std::string_view format, const Culture& culture) {
    std::vector<std::string_view> sections = Sections(format);
    // Kept unchanged, since each section scales and rounds its own copy and a second section may
    // be rendered after the first.
    Digits original = source.ForRounding();
    bool negative = original.negative && !original.digits.empty();

    auto render = [&](std::string_view section, bool withSign) {
        Layout layout = Analyze(section);
        Digits x = original;
        // Percent moves the point two places right, per mille three, and each scaling comma three
        // left. This comes before the rounding, so the decimals count in the number as shown.
        if (!x.digits.empty()) x.scale += 2 * layout.percent + 3 * layout.perMille - 3 * layout.scalingCommas;
        RoundToDecimals(x, layout.maxFraction);
        std::string body = EmitCustom(section, layout, x, culture);
        // The minus goes before the whole section, literals included, and is left out when the
        // number rounded to zero. The second result tells the caller about that rounding.
        return std::make_pair(withSign && negative && !x.digits.empty() ? culture.negativeSign + body : body,
                              x.digits.empty());
    };

    std::string_view first = sections[0];
    // Negative numbers take the second section, but an empty one, as in "0.0;", falls back to the
    // first.
    if (negative && sections.size() >= 2 && !sections[1].empty()) first = sections[1];
    bool signed_ = first == sections[0];
    if (original.digits.empty() && sections.size() >= 3 && !sections[2].empty()) return render(sections[2], false).first;
    auto [text, roundedToZero] = render(first, signed_);
    // Something that was not zero but shows as zero also takes the third section: 0.001 in
    // "0.0;-0.0;none" gives "none".
    if (roundedToZero && sections.size() >= 3 && !sections[2].empty()) return render(sections[2], false).first;
    return text;
}

// Standard formats are one letter and an optional precision ("R", "F2", "R50").
bool IsStandard(std::string_view format, char& letter, int& precision) {
    // Three characters at most, so the precision cannot pass 99 and SignificantDigits has a
    // bounded buffer. Longer formats are custom patterns.
    if (format.empty() || format.size() > 3) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char d : format.substr(1)) {
            // A letter followed by other characters is a custom pattern, while a lone unknown
            // letter passes here and is refused by FormatStandard. On false, `precision` may have
            // been changed and must not be used.
            if (d < '0' || d > '9') return false;
            precision = precision * 10 + (d - '0');
        }
    }
    letter = c;
    return true;
}

std::string FormatSource(const Source& source, std::string_view format, const Culture& culture) {
    if (format.empty()) format = "G";
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) return FormatStandard(source, letter, precision, format, culture);
    return FormatCustom(source, format, culture);
}

// Must be asked before FormatSource, whose digit code expects an exponent that to_chars does not
// write for these values. The format is not looked at, so a bad one does not throw here.
template <class F>
std::optional<std::string> NonFinite(F value, const Culture& culture) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Parsing.

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool MatchAt(std::string_view text, std::size_t pos, std::string_view token) {
    // An empty token matches nothing. A culture may leave a symbol empty, and a match of length 0
    // would make Scan record a sign or a point that isn't in the text.
    return !token.empty() && text.substr(pos, token.size()) == token;
}

// Group separators that are no-break spaces also match a plain blank, as people type them.
std::size_t MatchGroup(std::string_view text, std::size_t pos, const Culture& culture) {
    // The result is the length Scan skips; 0 means there is no separator here and ends the number.
    if (MatchAt(text, pos, culture.groupSeparator)) return culture.groupSeparator.size();
    bool spaceLike = culture.groupSeparator == "\u00a0" || culture.groupSeparator == "\u202f";
    if (spaceLike) {
        if (pos < text.size() && text[pos] == ' ') return 1;
        if (MatchAt(text, pos, "\u00a0") || MatchAt(text, pos, "\u202f")) return 3;
    }
    return 0;
}

// The number as typed, in ASCII digits: separators are gone and leading zeros remain, so
// "1,234.50" gives "1234" and "50".
struct Scanned {
    bool negative = false;
    std::string integer;
    std::string fraction;
    long long exponent = 0;
};

std::optional<Scanned> Scan(std::string_view text, const Culture& culture, NumberStyles styles) {
    // Reads in a fixed order: blanks, sign or "(", digits, exponent, then the trailing part. The
    // whole text must be used up. Blanks between a leading sign and the digits are refused.
    Scanned s;
    std::size_t p = 0, n = text.size();
    bool signSeen = false, parens = false;
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (p < n && IsWhite(text[p])) ++p;
    if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
        if (MatchAt(text, p, culture.negativeSign)) {
            s.negative = signSeen = true;
            p += culture.negativeSign.size();
        } else if (MatchAt(text, p, culture.positiveSign)) {
            signSeen = true;
            p += culture.positiveSign.size();
        }
    }
    // Parentheses stand for a minus and replace a sign, so "-(5)" fails.
    if (!signSeen && HasStyle(styles, NumberStyles::AllowParentheses) && p < n && text[p] == '(') {
        parens = s.negative = signSeen = true;
        ++p;
    }
    bool digits = false, point = false;
    while (p < n) {
        char c = text[p];
        if (c >= '0' && c <= '9') {
            (point ? s.fraction : s.integer) += c;
            digits = true;
            ++p;
        } else if (!point && HasStyle(styles, NumberStyles::AllowDecimalPoint) &&
                   MatchAt(text, p, culture.decimalSeparator)) {
            point = true;
            p += culture.decimalSeparator.size();
        } else if (std::size_t g = 0; digits && !point && HasStyle(styles, NumberStyles::AllowThousands) &&
                                      (g = MatchGroup(text, p, culture)) > 0) {
            p += g;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number, while ".5" and "5." are.
    if (!digits) return std::nullopt;
    if (HasStyle(styles, NumberStyles::AllowExponent) && p < n && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        bool expNegative = false;
        if (MatchAt(text, q, culture.negativeSign)) {
            expNegative = true;
            q += culture.negativeSign.size();
        } else if (MatchAt(text, q, culture.positiveSign)) {
            q += culture.positiveSign.size();
        }
        // p moves on only when a digit follows. For "1e" it stays at the 'e', which the trailing
        // part cannot use, so the text is refused.
        if (q < n && text[q] >= '0' && text[q] <= '9') {
            long long e = 0;
            while (q < n && text[q] >= '0' && text[q] <= '9') {
                if (e < 1'000'000) e = e * 10 + (text[q] - '0');  // beyond this every result is 0 or infinite
                ++q;
            }
            s.exponent = expNegative ? -e : e;
            p = q;
        }
    }
    // Blanks, one sign and the closing parenthesis may come in any order here, as in "5 -".
    // `signSeen` stops a second sign.
    while (p < n) {
        if (IsWhite(text[p]) && HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
            ++p;
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign) &&
                   MatchAt(text, p, culture.negativeSign)) {
            s.negative = signSeen = true;
            p += culture.negativeSign.size();
        } else if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign) &&
                   MatchAt(text, p, culture.positiveSign)) {
            signSeen = true;
            p += culture.positiveSign.size();
        } else if (parens && text[p] == ')') {
            parens = false;
            ++p;
        } else {
            break;
        }
    }
    // Fails on leftover characters and on a parenthesis that was not closed.
    if (p != n || parens) return std::nullopt;
    return s;
}

// Changes ASCII letters only; bytes of other characters are compared as they are.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Tried after Scan has failed. Only the blank flags of `styles` matter here, and the English names
// are accepted in every culture next to its own symbols.
std::optional<double> ParseSymbol(std::string_view text, const Culture& culture, NumberStyles styles) {
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    const std::string_view infinities[] = {culture.positiveInfinitySymbol, "Infinity", "\u221e"};
    const std::string_view nans[] = {culture.nanSymbol, "NaN"};
    for (std::string_view inf : infinities) {
        if (EqualsIgnoreCase(text, inf)) return std::numeric_limits<double>::infinity();
        if (text.starts_with(culture.positiveSign) && EqualsIgnoreCase(text.substr(culture.positiveSign.size()), inf))
            return std::numeric_limits<double>::infinity();
        if (text.starts_with(culture.negativeSign) && EqualsIgnoreCase(text.substr(culture.negativeSign.size()), inf))
            return -std::numeric_limits<double>::infinity();
    }
    if (EqualsIgnoreCase(text, culture.negativeInfinitySymbol)) return -std::numeric_limits<double>::infinity();
    for (std::string_view nan : nans) {
        // A sign before NaN is accepted and dropped.
        std::string_view rest = text;
        if (rest.starts_with(culture.positiveSign)) rest.remove_prefix(culture.positiveSign.size());
        else if (rest.starts_with(culture.negativeSign)) rest.remove_prefix(culture.negativeSign.size());
        if (EqualsIgnoreCase(text, nan) || EqualsIgnoreCase(rest, nan)) return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

std::string NotInCorrectFormat(std::string_view text) {
    return "The input string '" + std::string(text) + "' was not in a correct format.";
}

template <class F>
std::optional<F> ParseFloating(std::string_view text, const Culture& culture, NumberStyles styles, std::string* error) {
    std::optional<Scanned> s = Scan(text, culture, styles);
    if (!s) {
        if (std::optional<double> symbol = ParseSymbol(text, culture, styles)) return static_cast<F>(*symbol);
        if (error) *error = NotInCorrectFormat(text);
        return std::nullopt;
    }
    // Rebuilds the number in the form from_chars reads, whatever the culture: "1.234,5" with "."
    // for groups and "," as the decimal mark becomes "1234.5e0".
    std::string normal = s->negative ? "-" : "";
    normal += s->integer.empty() ? "0" : s->integer;
    if (!s->fraction.empty()) normal += "." + s->fraction;
    normal += "e" + std::to_string(s->exponent);
    // Parsed straight as F, so a float is rounded once from the text and not again from a double.
    F value{};
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the position of the first significant digit.
        std::size_t lead = s->integer.find_first_not_of('0');
        long long magnitude;
        if (lead != std::string::npos) {
            // Counts from the first non-zero digit to the point, plus the exponent: "123e400"
            // gives 403 and so infinity, "1e-400" gives -399 and so 0. A number too large is thus
            // a value here, not an error.
            magnitude = static_cast<long long>(s->integer.size() - lead) + s->exponent;
        } else {
            std::size_t fracLead = s->fraction.find_first_not_of('0');
            magnitude = fracLead == std::string::npos ? -1 : s->exponent - static_cast<long long>(fracLead);
        }
        value = magnitude > 0 ? std::numeric_limits<F>::infinity() : F(0);
        // Keeps the sign on an infinity and on a zero from underflow.
        if (s->negative) value = -value;
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        if (error) *error = NotInCorrectFormat(text);
        return std::nullopt;
    }
    return value;
}

std::optional<long long> ParseWhole(std::string_view text, const Culture& culture, NumberStyles styles,
                                    long long min, long long max, const char* typeName, std::string* error,
                                    bool* overflow) {
    // The point and the exponent are taken out even if the caller allows them, so the invariant
    // culture refuses "1.0" and "1e3" as whole numbers. All digits then end up in the integer
    // part.
    NumberStyles wholeStyles = static_cast<NumberStyles>(
        static_cast<unsigned>(styles) &
        ~static_cast<unsigned>(NumberStyles::AllowDecimalPoint | NumberStyles::AllowExponent));
    std::optional<Scanned> s = Scan(text, culture, wholeStyles);
    if (!s) {
        if (error) *error = NotInCorrectFormat(text);
        return std::nullopt;
    }
    std::string_view digits = s->integer;
    std::size_t lead = digits.find_first_not_of('0');
    digits = lead == std::string_view::npos ? std::string_view("0") : digits.substr(lead);
    unsigned long long magnitude = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The negative side reaches one further than the positive: for 32 bits, 2147483648 against
    // 2147483647. Adding 1 before the negation matters for the smallest 64-bit value, whose direct
    // negation would overflow.
    unsigned long long limit = s->negative ? static_cast<unsigned long long>(-(min + 1)) + 1
                                           : static_cast<unsigned long long>(max);
    // The first test catches digits that do not fit even 64 unsigned bits, the second those past
    // the target type. The flag lets the throwing callers tell this from malformed text.
    if (result.ec != std::errc() || magnitude > limit) {
        if (error) *error = std::string("Value was either too large or too small for an ") + typeName + ".";
        if (overflow) *overflow = true;
        return std::nullopt;
    }
    if (!s->negative) return static_cast<long long>(magnitude);
    // At the limit `min` is returned directly, since its magnitude does not fit a signed 64-bit
    // value to be negated.
    return magnitude == limit ? min : -static_cast<long long>(magnitude);
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format, const Culture& culture) {
    if (auto text = NonFinite(value, culture)) return *text;
    return FormatSource(Source{Source::Kind::Double, value, 0, 0}, format, culture);
}

// Stays a float all the way, so rounding starts from 7 digits and the shortest form is that of a
// float.
std::string NumberFormat::Format(float value, std::string_view format, const Culture& culture) {
    if (auto text = NonFinite(value, culture)) return *text;
    return FormatSource(Source{Source::Kind::Float, 0, value, 0}, format, culture);
}

std::string NumberFormat::FormatInteger(long long value, std::string_view format, const Culture& culture) {
    return FormatSource(Source{Source::Kind::Integer, 0, 0, value}, format, culture);
}

std::string NumberFormat::RoundTrip(double value, const Culture& culture) { return Format(value, "R", culture); }

// 15 digits hide binary noise: the double sum of 0.1 and 0.2 reads "0.3", where RoundTrip shows
// the long tail.
std::string NumberFormat::General(double value, const Culture& culture) { return Format(value, "G15", culture); }

// Takes a fraction, not a percentage: 0.125 is 12.5 percent, rounded half away from zero to "13 %"
// in the invariant culture.
std::string NumberFormat::WholePercent(double fraction, const Culture& culture) {
    return Format(fraction, "P0", culture);
}

std::string NumberFormat::Align(std::string_view text, int width) {
    // Counts UTF-8 characters by leaving out continuation bytes (binary 10xxxxxx), so an accented
    // letter of two bytes takes one place.
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    // A negative width puts the padding on the right. It is widened before the negation because
    // the smallest int has no positive counterpart. Text longer than the width is not cut.
    std::size_t wanted = static_cast<std::size_t>(width < 0 ? -static_cast<long long>(width) : width);
    if (characters >= wanted) return std::string(text);
    std::string padding(wanted - characters, ' ');
    return width < 0 ? std::string(text) + padding : padding + std::string(text);
}

std::optional<double> NumberFormat::TryParseDouble(std::string_view text, const Culture& culture, NumberStyles styles,
                                                   std::string* error) {
    return ParseFloating<double>(text, culture, styles, error);
}

std::optional<float> NumberFormat::TryParseFloat(std::string_view text, const Culture& culture, NumberStyles styles,
                                                 std::string* error) {
    return ParseFloating<float>(text, culture, styles, error);
}

// Throws for malformed text only; a number too large comes back as infinity.
double NumberFormat::ParseDouble(std::string_view text, const Culture& culture, NumberStyles styles) {
    std::string error;
    std::optional<double> value = TryParseDouble(text, culture, styles, &error);
    if (!value) throw FormatError(error);
    return *value;
}

std::optional<int> NumberFormat::TryParseInt32(std::string_view text, const Culture& culture, NumberStyles styles,
                                               std::string* error) {
    std::optional<long long> value = ParseWhole(text, culture, styles, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), "Int32", error, nullptr);
    if (!value) return std::nullopt;
    // Loses nothing, as ParseWhole has already held the value to the 32-bit limits.
    return static_cast<int>(*value);
}

std::optional<long long> NumberFormat::TryParseInt64(std::string_view text, const Culture& culture,
                                                     NumberStyles styles, std::string* error) {
    return ParseWhole(text, culture, styles, std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max(), "Int64", error, nullptr);
}

int NumberFormat::ParseInt32(std::string_view text, const Culture& culture, NumberStyles styles) {
    std::string error;
    bool overflow = false;
    std::optional<long long> value = ParseWhole(text, culture, styles, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max(), "Int32", &error, &overflow);
    if (!value) {
        // OverflowError derives from FormatError, so a caller that catches FormatError gets both
        // cases.
        if (overflow) throw OverflowError(error);
        throw FormatError(error);
    }
    return static_cast<int>(*value);
}

// Differs from TryParseInt64 in asking for the overflow flag, which picks the exception type.
long long NumberFormat::ParseInt64(std::string_view text, const Culture& culture, NumberStyles styles) {
    std::string error;
    bool overflow = false;
    std::optional<long long> value =
        ParseWhole(text, culture, styles, std::numeric_limits<long long>::min(),
                   std::numeric_limits<long long>::max(), "Int64", &error, &overflow);
    if (!value) {
        if (overflow) throw OverflowError(error);
        throw FormatError(error);
    }
    return *value;
}

}  // namespace engine
