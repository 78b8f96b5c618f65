// The platform's web GET: fetches a URL, or reads a file of the application package, as text.
//
// Get() never blocks. An address starting with "http://" or "https://" is fetched on a worker
// thread (10 s overall timeout, 5 s to connect, at most 3 redirects, HTTP and HTTPS only); the
// frame loop polls isDone() (a routine waits with `co_await WaitUntil(done)` on a named predicate). Any other
// string is a path inside the asset folder, either relative to Assets::Root() or absolute under it; it is
// read at once, so the request is done when Get() returns. Paths that leave the asset folder are
// refused. Bodies are capped at 4 MiB either way.
//
// failed() covers transport errors, missing or refused files and HTTP statuses of 400 and above;
// error() then says what went wrong, and text() holds whatever body arrived (an error page, say).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace nc {

class WebRequest {
public:
    static constexpr std::size_t kMaxBodyBytes = 4u * 1024u * 1024u;
    static constexpr long kTimeoutSeconds = 10;
    static constexpr long kConnectTimeoutSeconds = 5;
    static constexpr long kMaxRedirects = 3;

    static std::shared_ptr<WebRequest> Get(std::string url);

    const std::string& url() const { return _url; }
    bool isDone() const;
    // The accessors below read the result once isDone() holds; before that they read as empty.
    bool failed() const;
    const std::string& error() const;
    const std::string& text() const;
    // The HTTP status of a fetched URL (0 for files and for transfers that got no answer).
    long responseCode() const;

    // The shared state the worker fills; public only so that the worker can name it.
    struct Result {
        std::atomic<bool> done{false};
        bool failed = false;
        std::string error;
        std::string body;
        long responseCode = 0;
    };

    explicit WebRequest(std::string url);

private:
    std::string _url;
    // Shared with the worker, so a request dropped before it completes leaves the worker
    // writing into state that is still alive.
    std::shared_ptr<Result> _result;
};

}  // namespace nc
