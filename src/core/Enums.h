/*
 * Ties enumerations to the texts they are stored as, through one constexpr table each. Going from
 * case to text and from text to case both search that table, and the list of cases is copied from
 * its first column, so a case added to an enumeration is unknown to all of them until its table
 * has it too. Numeric values never reach the stored text: cases can be reordered freely, but a
 * changed text no longer matches data stored with the old one.
 */
#pragma once

#include "Decimal.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tavix {

enum class Currency { GBP, EUR, PLN, USD };
enum class Language { en, pl };
enum class TaxTreatment { noVAT, standard, zeroRated, exempt, reverseCharge };
enum class DocumentState { draft, issued, sent, cancelled, corrected };
enum class InvoiceKind { invoice, proforma };
enum class RoundingRule { plain, bankers, down };

// Each enumeration's cases with their stored texts, in declaration order.
template<class E> struct EnumCases;

template<> struct EnumCases<Currency>
{
    // The count must equal the entries listed: too small does not compile, too large pads the
    // array with GBP paired with an empty text, which allCases() would then return as well.
    static constexpr std::array<std::pair<Currency, std::string_view>, 4> cases{{
        {Currency::GBP, "GBP"}, {Currency::EUR, "EUR"}, {Currency::PLN, "PLN"}, {Currency::USD, "USD"}}};
};
template<> struct EnumCases<Language>
{
    static constexpr std::array<std::pair<Language, std::string_view>, 2> cases{{
        {Language::en, "en"}, {Language::pl, "pl"}}};
};
template<> struct EnumCases<TaxTreatment>
{
    static constexpr std::array<std::pair<TaxTreatment, std::string_view>, 5> cases{{
        {TaxTreatment::noVAT, "noVAT"},
        {TaxTreatment::standard, "standard"},
        {TaxTreatment::zeroRated, "zeroRated"},
        {TaxTreatment::exempt, "exempt"},
        {TaxTreatment::reverseCharge, "reverseCharge"}}};
};
template<> struct EnumCases<DocumentState>
{
    static constexpr std::array<std::pair<DocumentState, std::string_view>, 5> cases{{
        {DocumentState::draft, "draft"},
        {DocumentState::issued, "issued"},
        {DocumentState::sent, "sent"},
        {DocumentState::cancelled, "cancelled"},
        {DocumentState::corrected, "corrected"}}};
};
template<> struct EnumCases<InvoiceKind>
{
    static constexpr std::array<std::pair<InvoiceKind, std::string_view>, 2> cases{{
        {InvoiceKind::invoice, "invoice"}, {InvoiceKind::proforma, "proforma"}}};
};
template<> struct EnumCases<RoundingRule>
{
    static constexpr std::array<std::pair<RoundingRule, std::string_view>, 3> cases{{
        {RoundingRule::plain, "plain"}, {RoundingRule::bankers, "bankers"}, {RoundingRule::down, "down"}}};
};

// EnumCases is only declared in general, so a type without its own table fails this constraint at
// the call, not deep inside a function body.
template<class E>
concept StoredEnum = requires { EnumCases<E>::cases; };

// The stored text of a case.
template<StoredEnum E>
constexpr std::string_view rawText(E value)
{
    for (const auto &[c, text] : EnumCases<E>::cases)
        if (c == value)
            return text;
    // Reached only by a value with no table entry, such as a number cast to E; rawValue() then
    // gives an empty string.
    return {};
}

template<StoredEnum E>
QString rawValue(E value)
{
    const std::string_view text = rawText(value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The case whose stored text equals `text` exactly (case-sensitive, untrimmed).
template<StoredEnum E>
constexpr std::optional<E> fromRawValue(std::string_view text)
{
    for (const auto &[c, stored] : EnumCases<E>::cases)
        if (stored == text)
            return c;
    // Unknown text is reported, not mapped to a default: "gbp" finds no Currency, "GBP" does.
    return std::nullopt;
}

template<StoredEnum E>
std::optional<E> fromRawValue(const QString &text)
{
    // A named local, as the view below points into its bytes while the search runs.
    const QByteArray utf8 = text.toUtf8();
    return fromRawValue<E>(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// All cases in declaration order.
template<StoredEnum E>
constexpr auto allCases()
{
    std::array<E, EnumCases<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = EnumCases<E>::cases[i].first;
    return result;
}

// Amounts keep two decimal places in every currency.
constexpr int precision(Currency) { return 2; }

constexpr RoundingMode mode(RoundingRule rule)
{
    switch (rule) {
    case RoundingRule::plain: return RoundingMode::Plain;
    case RoundingRule::bankers: return RoundingMode::Bankers;
    case RoundingRule::down: return RoundingMode::Down;
    }
    // A value outside the named cases rounds as plain.
    return RoundingMode::Plain;
}

} // namespace tavix
