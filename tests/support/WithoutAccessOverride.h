#pragma once
// Root passes every permission check of the file system. A test of a refusal
// (a read-only folder, an unreadable file) holds this while it runs: the
// calling thread (and the threads it starts meanwhile) then gets the refusal
// every other user gets. Nothing changes for a user other than root.

namespace quilvo::test {

class WithoutAccessOverride {
public:
    WithoutAccessOverride();
    ~WithoutAccessOverride();
    WithoutAccessOverride(const WithoutAccessOverride &) = delete;
    WithoutAccessOverride &operator=(const WithoutAccessOverride &) = delete;

    // False when the override could not be dropped (the refusal cannot be shown).
    bool active() const { return m_active; }

private:
    bool m_dropped = false;
    bool m_active = false;
    unsigned m_effective = 0;
};

} // namespace quilvo::test
