#pragma once
#include <string_view>

/// The trace log of the creature AI, growth and creature-powered machines; keeps only high-priority lines.
class TraceLogging {
public:
    enum class LogPrio { LOW = 0, HIGH = 1 };

    /// For HIGH, writes "TRACE{HIGH} - " + senderTypeName + ": " + message to the program log; LOW is dropped.
    static void Log(LogPrio level, std::string_view senderTypeName, std::string_view message);
    /// As above, with the sender's class name (without namespaces): TraceLogging::Log<GrownAnimal>(HIGH, "m").
    template <class Sender>
    static void Log(LogPrio level, std::string_view message) {
        Log(level, TypeName<Sender>(), message);
    }

    /// The unqualified name of a type, from the compiler's own text of it ("GrownAnimal").
    template <class T>
    static constexpr std::string_view TypeName() {
        return Unqualified(FunctionTypeName(__PRETTY_FUNCTION__));
    }

private:
    // The part of "... [with T = Name; ...]" (GCC) or "... [T = Name]" (Clang) that names T.
    static constexpr std::string_view FunctionTypeName(std::string_view signature) {
        std::size_t start = signature.find("T = ");
        if (start == std::string_view::npos) return signature;
        start += 4;
        std::size_t end = signature.find_first_of(";]", start);
        return signature.substr(start, end - start);
    }
    // Drops namespaces and enclosing classes, but not those inside template arguments.
    static constexpr std::string_view Unqualified(std::string_view name) {
        std::size_t depth = 0, last = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '<') ++depth;
            else if (name[i] == '>' && depth > 0) --depth;
            else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') last = i + 2;
        }
        return name.substr(last);
    }
};
