#pragma once

#include <QString>
#include <utility>
#include <variant>

// Why a panel answer could not be mapped. The description names what was wrong (never a URL or
// a credential) and is meant for the diagnostic log.
struct MappingFailure
{
    enum class Kind
    {
        WrongShape, // valid-looking JSON of the wrong top-level type (not an array/object)
        Malformed,  // not JSON, or an element or sub-value of a type the rules cannot read
    };
    Kind kind = Kind::Malformed;
    QString description;
};

// Either the mapped records or the failure.
template<typename T> class MappingResult
{
public:
    MappingResult(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {}
    MappingResult(MappingFailure failure)
        : m_state(std::in_place_index<1>, std::move(failure))
    {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }

    const MappingFailure &failure() const { return std::get<1>(m_state); }
    bool isWrongShape() const
    {
        return !ok() && failure().kind == MappingFailure::Kind::WrongShape;
    }
    bool isMalformed() const { return !ok() && failure().kind == MappingFailure::Kind::Malformed; }

private:
    std::variant<T, MappingFailure> m_state;
};
