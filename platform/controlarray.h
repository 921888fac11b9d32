#pragma once

#include <QPointer>
#include <vector>

// A set of like controls addressed by index. Member 0 comes from the window's
// design; members loaded at run time start as hidden copies of it (size,
// colours, picture, container) and can be unloaded again.
// T provides setIndex(int) and copyAppearanceFrom(const T &).
template <typename T>
class ControlArray
{
public:
    explicit ControlArray(T *member0 = nullptr) { setMember0(member0); }

    void setMember0(T *member0)
    {
        m_members.assign(1, QPointer<T>(member0));
        if (member0)
            member0->setIndex(0);
    }

    // Loads member n as a hidden copy of member 0 and returns it.
    T *load(int n)
    {
        if (n >= static_cast<int>(m_members.size()))
            m_members.resize(n + 1);
        delete m_members[n].data();
        T *member = new T(m_members[0]->parentWidget(), n);
        member->copyAppearanceFrom(*m_members[0]);
        m_members[n] = member;
        return member;
    }

    void unload(int n)
    {
        if (n > 0 && n < static_cast<int>(m_members.size())) {
            delete m_members[n].data();
            m_members[n] = nullptr;
        }
    }

    T *operator[](int n) const
    {
        return n >= 0 && n < static_cast<int>(m_members.size()) ? m_members[n].data() : nullptr;
    }
    T *operator()(int n) const { return (*this)[n]; }

    bool isLoaded(int n) const { return (*this)[n] != nullptr; }
    int size() const { return static_cast<int>(m_members.size()); }

private:
    std::vector<QPointer<T>> m_members;
};
