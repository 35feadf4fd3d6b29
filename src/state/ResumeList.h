#pragma once

#include <QtGlobal>
#include <coroutine>
#include <optional>
#include <vector>

// Coroutines waiting for an event that their owner announces, each with a number the owner
// uses to pick whom to wake (a store revision, say). The owner resumes them on its own thread;
// if the owner goes away first they are never resumed.
template<typename T> class ResumeList
{
public:
    class Awaiter
    {
    public:
        Awaiter(ResumeList *list, quint64 number)
            : m_list(list)
            , m_number(number)
        {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_list->m_waiting.push_back(this);
        }
        T await_resume() { return std::move(*m_value); }

    private:
        friend class ResumeList;
        ResumeList *m_list;
        quint64 m_number;
        std::optional<T> m_value;
        std::coroutine_handle<> m_handle;
    };

    Awaiter wait(quint64 number = 0) { return Awaiter(this, number); }

    // Resumes, in the order they started waiting, every waiter whose number is at most `upTo`.
    void resume(quint64 upTo, const T &value)
    {
        std::vector<Awaiter *> ready;
        std::vector<Awaiter *> still;
        for (Awaiter *awaiter : m_waiting)
            (awaiter->m_number <= upTo ? ready : still).push_back(awaiter);
        m_waiting = std::move(still);
        // A resumed coroutine may start waiting again; it joins m_waiting, not `ready`.
        for (Awaiter *awaiter : ready) {
            awaiter->m_value = value;
            awaiter->m_handle.resume();
        }
    }

    bool isEmpty() const { return m_waiting.empty(); }

private:
    std::vector<Awaiter *> m_waiting;
};
