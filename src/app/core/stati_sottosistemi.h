// The slots in which the subsystems keep their own parts of the program state (the drawing
// values and fonts of the DXF writers, the maps' zoom history...). The program state holds the
// slots without knowing their types, so the foundation depends on no subsystem: a subsystem
// asks for its part by type, and the first request makes it, default-constructed, for the rest
// of the run.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace gravo {

class StatiSottosistemi {
public:
    template <class T> T& Di() { return Trova<T>(); }
    // A part not asked for yet reads as its default, which it then keeps.
    template <class T> const T& Di() const { return Trova<T>(); }

private:
    struct PostoQualsiasi {
        virtual ~PostoQualsiasi() = default;
    };
    template <class T> struct Posto final : PostoQualsiasi { T valore{}; };

    template <class T> T& Trova() const {
        auto posto = posti_.find(std::type_index(typeid(T)));
        if (posto == posti_.end())
            posto = posti_.emplace(std::type_index(typeid(T)), std::make_unique<Posto<T>>()).first;
        return static_cast<Posto<T>&>(*posto->second).valore;
    }

    // Made on first request, also through a const program state.
    mutable std::map<std::type_index, std::unique_ptr<PostoQualsiasi>> posti_;
};

} // namespace gravo
