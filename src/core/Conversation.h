#pragma once

#include "core/Prompter.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace zel {

// Plain work that needs the user's answers part way through, written as a coroutine. At
// `co_await request` it stops and hands the caller what it wants shown, as a value; the
// caller shows it through the Prompter (and does what it asks of the windows) and passes the
// button pressed back with answer(), which runs the work on to its next request or its end.
// So the work decides and the caller shows, and a test reads each request and scripts each
// answer. The work runs to its first request when it is called; an exception it lets out
// comes out of result(). The work keeps its reference parameters: run it to its end while
// they live, as RunConversation does.
template <class Request, class Result> class Conversation {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::optional<Request> request;
        int answer = 0;
        std::optional<Result> result;
        std::exception_ptr error;

        struct Awaiter {
            promise_type& promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            int await_resume() const noexcept { return promise.answer; }
        };

        Conversation get_return_object() { return Conversation(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(Result value) { result = std::move(value); }
        void unhandled_exception() { error = std::current_exception(); }
        Awaiter await_transform(Request next) {
            request = std::move(next);
            return {*this};
        }
    };

    Conversation(Conversation&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Conversation& operator=(Conversation&&) = delete;
    ~Conversation() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return handle_.done(); }
    // What the work asks for now; only while it is not done.
    const Request& request() const { return *handle_.promise().request; }
    void answer(int button) {
        handle_.promise().answer = button;
        handle_.resume();
    }
    // Once done: what the work came to, or the exception it let out.
    Result result() {
        promise_type& promise = handle_.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        return std::move(*promise.result);
    }

private:
    explicit Conversation(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Runs a conversation to its end, giving each request to `ask`, which returns the answer.
template <class Request, class Result, class Ask>
Result RunConversation(Conversation<Request, Result> talk, Ask&& ask) {
    while (!talk.done())
        talk.answer(ask(talk.request()));
    return talk.result();
}

// Runs a conversation of plain messages to its end, showing each through `prompter`.
template <class Result>
Result AskThrough(Prompter& prompter, Conversation<PromptCall, Result> talk) {
    while (!talk.done())
        talk.answer(prompter.show(talk.request()));
    return talk.result();
}

} // namespace zel
