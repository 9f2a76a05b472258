#pragma once
// A string list with objects, as the worksheet keeps its tiles and labels:
// unsorted, duplicates allowed, entries found by their object.

#include <QString>

#include <vector>

#include "Errors.h"

template <class T> class TStringList {
public:
    struct Entry {
        QString String;
        T* Object;
    };

    int Count() const { return int(entries_.size()); }
    const Entry& operator[](int i) const { return entries_[Checked(i)]; }
    Entry& operator[](int i) { return entries_[Checked(i)]; }

    void Add(const QString& s, T* o) { entries_.push_back({s, o}); }
    // Puts an entry back at index i (0 to Count).
    void Insert(int i, const QString& s, T* o)
    {
        if (i < 0 || i > Count())
            throw EListError(i);
        entries_.insert(entries_.begin() + i, Entry{s, o});
    }
    void Delete(int i) { entries_.erase(entries_.begin() + Checked(i)); }
    void Clear() { entries_.clear(); }

    int IndexOfObject(const T* o) const
    {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].Object == o)
                return int(i);
        return -1;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    size_t Checked(int i) const
    {
        if (i < 0 || i >= Count())
            throw EListError(i);
        return size_t(i);
    }

    std::vector<Entry> entries_;
};
