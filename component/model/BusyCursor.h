// The busy mouse pointer for the length of a generation; every way out restores the default one.
#pragma once

namespace helko {

class BusyCursor {
public:
    BusyCursor() noexcept;
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_ = false;
};

} // namespace helko
