/*
 * Turns the text of a saved-data file into key and value pairs in a single pass. The JSON parser
 * reports each token as an event, and the reader answers true to go on or false to stop the parse.
 * Between events it remembers where in the nesting it stands and which member name came last,
 * which is enough to judge whether the next value has the right shape. FromJson runs the parse and
 * hands back either the collected pairs or the error. The state is not reset at the end, so each
 * parse needs a fresh reader.
 */
#include "foundation/save/SavedDataParserPairs.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace {

using Json = nlohmann::json;

/// Collects the pairs straight from the parser's events, so a file is read (and checked) without
/// building a document tree.
class PairsReader : public nlohmann::json_sax<Json> {
public:
    std::vector<SavedDataParserPair> pairs;
    std::string error;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool) override { return Scalar(nullptr); }
    bool number_integer(number_integer_t) override { return Scalar(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(nullptr); }
    bool string(string_t& text) override { return Scalar(&text); }
    bool binary(binary_t&) override { return Scalar(nullptr); }

    bool start_object(std::size_t) override {
        // Inside an ignored container only the nesting is counted and where_ stays put. For an
        // unknown member holding {"a":[1]} the depth goes 1, 2, 1, 0, and normal handling resumes
        // after the last close.
        if (skipDepth_ > 0) return ++skipDepth_, true;
        switch (where_) {
            case Where::Outside: where_ = Where::InTop; return true;
            case Where::InTop: return StartSkipped(pending_ == Member::Pairs, "\"pairs\" is not an array");
            case Where::InPairs:
                where_ = Where::InPair;
                // Cleared for each entry, so a "k" or "v" from the entry before cannot make up for
                // one missing here.
                current_ = {};
                hasK_ = hasV_ = false;
                return true;
            case Where::InPair:
                return StartSkipped(pending_ == Member::K || pending_ == Member::V, "\"k\" and \"v\" must be texts");
            case Where::Done: break;
        }
        return Fail("text after the saved data");
    }

    bool key(string_t& name) override {
        if (skipDepth_ > 0) return true;
        // The name is kept because its value arrives as a separate event; the handlers of that
        // event read pending_ to decide between taking, ignoring and refusing it.
        if (where_ == Where::InTop) pending_ = name == "pairs" ? Member::Pairs : Member::Other;
        else if (where_ == Where::InPair) pending_ = name == "k" ? Member::K : name == "v" ? Member::V : Member::Other;
        return true;
    }

    bool end_object() override {
        if (skipDepth_ > 0) return --skipDepth_, true;
        // An object that closes outside a skipped container is either an entry or the top object,
        // so no other state needs handling here.
        if (where_ == Where::InPair) {
            if (!hasK_ || !hasV_) return Fail("an entry of \"pairs\" lacks \"k\" or \"v\"");
            pairs.push_back(std::move(current_));
            where_ = Where::InPairs;
            return true;
        }
        // A missing "pairs" is an error, but an empty array passes, since sawPairs_ is set when
        // the array opens, and gives a result without pairs.
        if (!sawPairs_) return Fail("the saved data has no \"pairs\" array");
        where_ = Where::Done;
        return true;
    }

    bool start_array(std::size_t) override {
        if (skipDepth_ > 0) return ++skipDepth_, true;
        switch (where_) {
            case Where::Outside: return Fail("the saved data is not a JSON object");
            case Where::InTop:
                // Same effect as StartSkipped with no shape error: the array of another member is
                // passed over whole.
                if (pending_ != Member::Pairs) return ++skipDepth_, true;
                sawPairs_ = true;
                where_ = Where::InPairs;
                return true;
            case Where::InPairs: return Fail("an entry of \"pairs\" is not an object");
            case Where::InPair:
                return StartSkipped(pending_ == Member::K || pending_ == Member::V, "\"k\" and \"v\" must be texts");
            case Where::Done: break;
        }
        return Fail("text after the saved data");
    }

    bool end_array() override {
        if (skipDepth_ > 0) return --skipDepth_, true;
        // The only array entered without skipping is "pairs", so its end leads back to the top
        // object.
        where_ = Where::InTop;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) override {
        // The parser quotes the bytes it last read; a damaged file's bytes never go out raw.
        error = platform::PrintableText(exception.what());
        return false;
    }

private:
    enum class Where { Outside, InTop, InPairs, InPair, Done };
    enum class Member { Other, Pairs, K, V };

    bool Fail(std::string message) {
        // The first message wins, as it names the place where the shape first went wrong.
        if (error.empty()) error = std::move(message);
        return false;
    }

    // A container where a member of interest needs a text (or "pairs" an array) is a shape error;
    // any other member's container is skipped whole.
    bool StartSkipped(bool wrongShape, const char* message) {
        if (wrongShape) return Fail(message);
        ++skipDepth_;
        return true;
    }

    // The handlers pass null for everything that is not a text, so numbers, booleans, null and
    // binary share one path and fail only where a text, an array or an object is required.
    bool Scalar(string_t* text) {
        if (skipDepth_ > 0) return true;
        switch (where_) {
            case Where::Outside: return Fail("the saved data is not a JSON object");
            case Where::InTop:
                if (pending_ == Member::Pairs) return Fail("\"pairs\" is not an array");
                return true;
            case Where::InPairs: return Fail("an entry of \"pairs\" is not an object");
            case Where::InPair:
                if (pending_ == Member::Other) return true;
                if (!text) return Fail("\"k\" and \"v\" must be texts");
                if (pending_ == Member::K) {
                    // The parser hands its string over by non-const reference so that it may be
                    // moved from, which saves a copy per text. If a name is repeated within an
                    // entry, the later text replaces the earlier one.
                    current_.k = std::move(*text);
                    hasK_ = true;
                } else {
                    current_.v = std::move(*text);
                    hasV_ = true;
                }
                return true;
            case Where::Done: break;
        }
        return Fail("text after the saved data");
    }

    Where where_ = Where::Outside;
    Member pending_ = Member::Other;
    // Number of ignored containers currently open; 0 means that events count.
    int skipDepth_ = 0;
    bool sawPairs_ = false;
    bool hasK_ = false;
    bool hasV_ = false;
    SavedDataParserPair current_;
};

}  // namespace

platform::Result<SavedDataParserPairs> SavedDataParserPairs::FromJson(std::string_view text) {
    // The padding is white space the parser would walk one character at a time; it means nothing.
    std::size_t end = text.find_last_not_of(" \t\n\r");
    // A text of white space alone becomes empty, and the parser then reports it as an error. For
    // "{} \n" the last kept index is 1, so two characters remain.
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    PairsReader reader;
    // The flag true makes anything after the top object an error; false means comments are not
    // accepted.
    bool ok = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true, false);
    if (!ok || !reader.error.empty()) {
        std::string message = reader.error.empty() ? std::string("the saved data could not be read") : reader.error;
        return platform::Error{std::make_error_code(std::errc::illegal_byte_sequence), std::move(message)};
    }
    SavedDataParserPairs result;
    result.pairs = std::move(reader.pairs);
    return result;
}
