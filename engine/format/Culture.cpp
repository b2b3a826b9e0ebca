/*
 * Builds the fixed list of cultures once and keeps track of which culture is current. Each entry
 * starts from the defaults in Culture, which are the invariant conventions, and overrides the
 * fields that differ. Readers get references or pointers into storage that lives as long as the
 * program's statics, so they need no lock. The current culture is published through an atomic
 * pointer; a mutex guards the list of private copies behind it. The short date pattern serves
 * twice: it shapes the output and, through dateOrder, decides how numeric dates are read.
 */
#include "engine/format/Culture.h"

#include <atomic>
#include <list>
#include <mutex>

namespace engine {
namespace {

// A small, fixed set of real cultures whose data follows the common platform (CLDR) conventions.
// Between them they cover the three date orders and both decimal marks.
std::vector<Culture> MakeCultures() {
    std::vector<Culture> all;

    Culture invariant;
    // Must stay the first entry, because Invariant() returns the front of the list.
    all.push_back(invariant);

    Culture de;
    de.name = "de-DE";
    de.decimalSeparator = ",";
    de.groupSeparator = ".";
    // The escape is a no-break space, which keeps number and percent sign on one line. It takes
    // two bytes in UTF-8, so the pattern cannot be handled as single characters.
    de.percentPositivePattern = "n\u00a0%";
    de.percentNegativePattern = "-n\u00a0%";
    de.positiveInfinitySymbol = "\u221e";
    de.negativeInfinitySymbol = "-\u221e";
    de.dateSeparator = ".";
    // The leading 'd' makes dateOrder answer day first, so changing this pattern also changes how
    // typed dates are understood.
    de.shortDatePattern = "dd.MM.yyyy";
    // The point after the day is literal text: 5 March 2024 gives "Dienstag, 5. März 2024".
    de.longDatePattern = "dddd, d. MMMM yyyy";
    de.monthNames = {"Januar", "Februar", "M\u00e4rz",     "April",   "Mai",      "Juni",
                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Short names need not end in a point or have equal lengths, so nothing may cut them to a
    // fixed size.
    de.abbreviatedMonthNames = {"Jan.", "Feb.", "M\u00e4rz", "Apr.", "Mai", "Juni",
                                "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    de.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    de.abbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    all.push_back(de);

    // Separators, time patterns and names stay at the defaults, which are already English.
    Culture gb;
    gb.name = "en-GB";
    gb.percentPositivePattern = "n%";
    gb.percentNegativePattern = "-n%";
    gb.positiveInfinitySymbol = "\u221e";
    gb.negativeInfinitySymbol = "-\u221e";
    // Each '/' is replaced by dateSeparator when a date is written, so the slash here is a
    // placeholder and not fixed text.
    gb.shortDatePattern = "dd/MM/yyyy";
    gb.longDatePattern = "dddd, d MMMM yyyy";
    gb.amDesignator = "am";
    gb.pmDesignator = "pm";
    all.push_back(gb);

    Culture us;
    us.name = "en-US";
    us.percentPositivePattern = "n%";
    us.percentNegativePattern = "-n%";
    us.positiveInfinitySymbol = "\u221e";
    us.negativeInfinitySymbol = "-\u221e";
    // The leading 'M' puts the month first when dates are read: "3/5/2024" is 5 March.
    us.shortDatePattern = "M/d/yyyy";
    us.longDatePattern = "dddd, MMMM d, yyyy";
    // A lower-case "h" counts hours from 1 to 12, so the designator from "tt" is needed to tell
    // them apart: 14:05 gives "2:05 PM".
    us.shortTimePattern = "h:mm tt";
    us.longTimePattern = "h:mm:ss tt";
    all.push_back(us);

    Culture es;
    es.name = "es-ES";
    es.decimalSeparator = ",";
    es.groupSeparator = ".";
    es.percentPositivePattern = "n\u00a0%";
    es.percentNegativePattern = "-n\u00a0%";
    es.positiveInfinitySymbol = "\u221e";
    es.negativeInfinitySymbol = "-\u221e";
    es.shortDatePattern = "dd/MM/yyyy";
    // The quotes are needed: without them the 'd' of "de" would be written as the day number. 5
    // March 2024 gives "martes, 5 de marzo de 2024".
    es.longDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    // A single 'H' writes no leading zero, so five past nine is "9:05".
    es.shortTimePattern = "H:mm";
    es.longTimePattern = "H:mm:ss";
    // The designator contains a no-break space, and typed text with an ordinary blank in its place
    // does not match it.
    es.amDesignator = "a.\u00a0m.";
    es.pmDesignator = "p.\u00a0m.";
    es.monthNames = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                     "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    es.abbreviatedMonthNames = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"};
    es.dayNames = {"domingo", "lunes", "martes", "mi\u00e9rcoles", "jueves", "viernes", "s\u00e1bado"};
    es.abbreviatedDayNames = {"dom", "lun", "mar", "mi\u00e9", "jue", "vie", "s\u00e1b"};
    all.push_back(es);

    Culture fr;
    fr.name = "fr-FR";
    fr.decimalSeparator = ",";
    // A narrow no-break space, three bytes long in UTF-8; separators are strings for this reason
    // and not single chars.
    fr.groupSeparator = "\u202f";
    fr.percentPositivePattern = "n\u00a0%";
    fr.percentNegativePattern = "-n\u00a0%";
    fr.positiveInfinitySymbol = "\u221e";
    fr.negativeInfinitySymbol = "-\u221e";
    fr.shortDatePattern = "dd/MM/yyyy";
    // No comma follows the day name: 5 March 2024 gives "mardi 5 mars 2024".
    fr.longDatePattern = "dddd d MMMM yyyy";
    fr.monthNames = {"janvier", "f\u00e9vrier", "mars",      "avril",   "mai",      "juin",
                     "juillet", "ao\u00fbt",    "septembre", "octobre", "novembre", "d\u00e9cembre"};
    fr.abbreviatedMonthNames = {"janv.", "f\u00e9vr.", "mars",  "avr.", "mai",  "juin",
                                "juil.", "ao\u00fbt",  "sept.", "oct.", "nov.", "d\u00e9c."};
    fr.dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    fr.abbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    all.push_back(fr);

    Culture it;
    it.name = "it-IT";
    it.decimalSeparator = ",";
    it.groupSeparator = ".";
    // No blank before the sign here, unlike the default pattern, so the field has to be set.
    it.percentPositivePattern = "n%";
    it.percentNegativePattern = "-n%";
    it.positiveInfinitySymbol = "\u221e";
    it.negativeInfinitySymbol = "-\u221e";
    it.shortDatePattern = "dd/MM/yyyy";
    it.longDatePattern = "dddd d MMMM yyyy";
    it.monthNames = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    it.abbreviatedMonthNames = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    it.dayNames = {"domenica", "luned\u00ec", "marted\u00ec", "mercoled\u00ec", "gioved\u00ec", "venerd\u00ec",
                   "sabato"};
    it.abbreviatedDayNames = {"dom", "lun", "mar", "mer", "gio", "ven", "sab"};
    all.push_back(it);

    Culture ja;
    ja.name = "ja-JP";
    ja.percentPositivePattern = "n%";
    ja.percentNegativePattern = "-n%";
    ja.positiveInfinitySymbol = "\u221e";
    ja.negativeInfinitySymbol = "-\u221e";
    // The one pattern of the list that starts with the year; it makes dateOrder return
    // YearMonthDay, so "24/3/5" is read as 5 March 2024.
    ja.shortDatePattern = "yyyy/MM/dd";
    // The quoted characters are copied as they stand between the fields, and the day name follows
    // directly: 2024年3月5日火曜日.
    ja.longDatePattern = "yyyy'\u5e74'M'\u6708'd'\u65e5'dddd";
    ja.shortTimePattern = "H:mm";
    ja.longTimePattern = "H:mm:ss";
    ja.amDesignator = "\u5348\u524d";
    ja.pmDesignator = "\u5348\u5f8c";
    // The names are the month number followed by one character, from 1月 to 12月, and the short form
    // is the same as the long one.
    for (int m = 0; m < 12; ++m) {
        ja.monthNames[m] = std::to_string(m + 1) + "\u6708";
        ja.abbreviatedMonthNames[m] = ja.monthNames[m];
    }
    ja.dayNames = {"\u65e5\u66dc\u65e5", "\u6708\u66dc\u65e5", "\u706b\u66dc\u65e5", "\u6c34\u66dc\u65e5",
                   "\u6728\u66dc\u65e5", "\u91d1\u66dc\u65e5", "\u571f\u66dc\u65e5"};
    ja.abbreviatedDayNames = {"\u65e5", "\u6708", "\u706b", "\u6c34", "\u6728", "\u91d1", "\u571f"};
    all.push_back(ja);

    Culture nl;
    nl.name = "nl-NL";
    nl.decimalSeparator = ",";
    nl.groupSeparator = ".";
    nl.percentPositivePattern = "n%";
    nl.percentNegativePattern = "-n%";
    nl.positiveInfinitySymbol = "\u221e";
    nl.negativeInfinitySymbol = "-\u221e";
    // Stands for '/' in custom patterns and is accepted when dates are read. The short pattern
    // below writes its own dashes and does not depend on this field.
    nl.dateSeparator = "-";
    // Single letters write no leading zeros: 5 March 2024 is "5-3-2024".
    nl.shortDatePattern = "d-M-yyyy";
    nl.longDatePattern = "dddd d MMMM yyyy";
    nl.amDesignator = "a.m.";
    nl.pmDesignator = "p.m.";
    nl.monthNames = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                     "juli",    "augustus", "september", "oktober", "november", "december"};
    nl.abbreviatedMonthNames = {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};
    nl.dayNames = {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"};
    nl.abbreviatedDayNames = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    all.push_back(nl);

    Culture pt;
    pt.name = "pt-BR";
    pt.decimalSeparator = ",";
    pt.groupSeparator = ".";
    pt.percentPositivePattern = "n%";
    pt.percentNegativePattern = "-n%";
    pt.positiveInfinitySymbol = "\u221e";
    pt.negativeInfinitySymbol = "-\u221e";
    pt.shortDatePattern = "dd/MM/yyyy";
    // Quoted for the same reason as in the Spanish pattern, since a bare 'd' is a field letter.
    pt.longDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    pt.monthNames = {"janeiro", "fevereiro", "mar\u00e7o", "abril",   "maio",     "junho",
                     "julho",   "agosto",    "setembro",   "outubro", "novembro", "dezembro"};
    pt.abbreviatedMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    pt.dayNames = {"domingo", "segunda-feira", "ter\u00e7a-feira", "quarta-feira", "quinta-feira", "sexta-feira",
                   "s\u00e1bado"};
    pt.abbreviatedDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "s\u00e1b"};
    all.push_back(pt);

    Culture ru;
    ru.name = "ru-RU";
    ru.decimalSeparator = ",";
    // A plain no-break space, not the narrow one used for French.
    ru.groupSeparator = "\u00a0";
    ru.percentPositivePattern = "n\u00a0%";
    ru.percentNegativePattern = "-n\u00a0%";
    ru.positiveInfinitySymbol = "\u221e";
    ru.negativeInfinitySymbol = "-\u221e";
    // The one culture of the list that replaces the "NaN" text.
    ru.nanSymbol = "\u043d\u0435\u00a0\u0447\u0438\u0441\u043b\u043e";
    ru.dateSeparator = ".";
    ru.shortDatePattern = "dd.MM.yyyy";
    // The quoted tail is fixed text after the year, with its point inside the quotes.
    ru.longDatePattern = "dddd, d MMMM yyyy '\u0433.'";
    ru.shortTimePattern = "H:mm";
    ru.longTimePattern = "H:mm:ss";
    // Month names in the genitive, as they stand in a date ("5 марта").
    ru.monthNames = {"\u044f\u043d\u0432\u0430\u0440\u044f",         "\u0444\u0435\u0432\u0440\u0430\u043b\u044f",
                     "\u043c\u0430\u0440\u0442\u0430",               "\u0430\u043f\u0440\u0435\u043b\u044f",
                     "\u043c\u0430\u044f",                           "\u0438\u044e\u043d\u044f",
                     "\u0438\u044e\u043b\u044f",                     "\u0430\u0432\u0433\u0443\u0441\u0442\u0430",
                     "\u0441\u0435\u043d\u0442\u044f\u0431\u0440\u044f", "\u043e\u043a\u0442\u044f\u0431\u0440\u044f",
                     "\u043d\u043e\u044f\u0431\u0440\u044f",         "\u0434\u0435\u043a\u0430\u0431\u0440\u044f"};
    ru.abbreviatedMonthNames = {"\u044f\u043d\u0432.", "\u0444\u0435\u0432\u0440.", "\u043c\u0430\u0440.",
                                "\u0430\u043f\u0440.", "\u043c\u0430\u044f",        "\u0438\u044e\u043d.",
                                "\u0438\u044e\u043b.", "\u0430\u0432\u0433.",       "\u0441\u0435\u043d\u0442.",
                                "\u043e\u043a\u0442.", "\u043d\u043e\u044f\u0431.", "\u0434\u0435\u043a."};
    ru.dayNames = {"\u0432\u043e\u0441\u043a\u0440\u0435\u0441\u0435\u043d\u044c\u0435",
                   "\u043f\u043e\u043d\u0435\u0434\u0435\u043b\u044c\u043d\u0438\u043a",
                   "\u0432\u0442\u043e\u0440\u043d\u0438\u043a",
                   "\u0441\u0440\u0435\u0434\u0430",
                   "\u0447\u0435\u0442\u0432\u0435\u0440\u0433",
                   "\u043f\u044f\u0442\u043d\u0438\u0446\u0430",
                   "\u0441\u0443\u0431\u0431\u043e\u0442\u0430"};
    ru.abbreviatedDayNames = {"\u0432\u0441", "\u043f\u043d", "\u0432\u0442", "\u0441\u0440",
                              "\u0447\u0442", "\u043f\u0442", "\u0441\u0431"};
    all.push_back(ru);

    return all;
}

// The copies sit in a std::list because its elements stay at their addresses when more are added;
// a vector would move them and break the pointers already handed out.
struct CurrentState {
    std::mutex mutex;
    std::list<Culture> kept;  // copies handed to SetCurrent; never freed, so readers never dangle
    // Null until the first SetCurrent, which Current() reads as the invariant culture.
    std::atomic<const Culture*> current{nullptr};
};

CurrentState& State() {
    // Created on first use, which the language makes thread-safe and independent of the order in
    // which static objects start.
    static CurrentState state;
    return state;
}

}  // namespace

DateOrder Culture::dateOrder() const {
    // The first field letter found decides, and other characters are passed over: "d-M-yyyy" is
    // day first. A pattern with none of the three letters counts as month first.
    for (char c : shortDatePattern) {
        if (c == 'd') return DateOrder::DayMonthYear;
        if (c == 'M') return DateOrder::MonthDayYear;
        if (c == 'y') return DateOrder::YearMonthDay;
    }
    return DateOrder::MonthDayYear;
}

const std::vector<Culture>& Culture::All() {
    // Filled once and const afterwards, so the addresses given out by Find and Invariant stay
    // valid.
    static const std::vector<Culture> all = MakeCultures();
    return all;
}

const Culture& Culture::Invariant() { return All().front(); }

const Culture* Culture::Find(std::string_view name) {
    // The comparison is exact and case-sensitive: "de-de" finds nothing, while "" finds the
    // invariant culture.
    for (const Culture& culture : All())
        if (culture.name == name) return &culture;
    return nullptr;
}

const Culture& Culture::Current() {
    // Acquire pairs with the release stores in SetCurrent, so a reader that sees the pointer also
    // sees the finished culture behind it.
    const Culture* current = State().current.load(std::memory_order_acquire);
    return current ? *current : Invariant();
}

void Culture::SetCurrent(const Culture& culture) {
    // Cultures of the fixed list are used in place; any other is copied and kept.
    for (const Culture& known : All()) {
        // Compared by address, not by name: a changed culture that is still called "de-DE" must be
        // copied, or its changes would be lost.
        if (&known == &culture) {
            State().current.store(&known, std::memory_order_release);
            return;
        }
    }
    // Keeps two callers from changing the list at once, and covers the back() below so that it is
    // this caller's copy. Each such call adds one entry, even for a culture set before.
    std::lock_guard lock(State().mutex);
    State().kept.push_back(culture);
    // Published after the copy is complete; the other order would let readers see an unfinished
    // culture.
    State().current.store(&State().kept.back(), std::memory_order_release);
}

}  // namespace engine
