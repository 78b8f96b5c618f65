/*
 * Answers a text request from the asset folder at once, or from the web on a detached thread. Both
 * ways fill one shared Result and set its done flag last. The accessors test that flag before they
 * touch the other fields, which is why those need no lock.
 */
#include "platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Assets.h"

namespace nc {

namespace {

namespace fs = std::filesystem;

// The accessors return references, so an unfinished request needs an empty string that outlives
// the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin());
}

// The match is case-sensitive: an address with an upper-case scheme is taken for a file path.
bool IsWebAddress(const std::string& url) {
    return StartsWith(url, "http://") || StartsWith(url, "https://");
}

// The release store pairs with the acquire load in isDone(): a thread that sees done also sees the
// fields written before it. Nothing may write to the result after this.
void Finish(WebRequest::Result& r) {
    r.done.store(true, std::memory_order_release);
}

// Only records the failure; the caller still has to call Finish. Any body already received is
// kept.
void Fail(WebRequest::Result& r, std::string error) {
    r.failed = true;
    r.error = std::move(error);
}

// True when `inner` is `outer` or lies below it; both already canonical.
bool IsUnder(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // Whole path components are compared, not characters: below /a/b, the path /a/b/c passes
        // but /a/bc does not.
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

void ReadPackageFile(const std::string& where, WebRequest::Result& r) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(Assets::Root()), ec);
    if (ec) return Fail(r, "cannot resolve the asset folder " + Assets::Root());
    const fs::path given(where);
    // Resolving ".." has to come before the containment test: under /pkg, "a/../../x" becomes /x
    // and is refused. The weak form accepts a missing file, which gets its own error below.
    const fs::path target = fs::weakly_canonical(given.is_absolute() ? given : root / given, ec);
    if (ec || where.empty() || !IsUnder(target, root))
        return Fail(r, "refused a path outside the asset folder: " + where);
    if (!fs::is_regular_file(target, ec)) return Fail(r, "no such file: " + target.string());
    const auto size = fs::file_size(target, ec);
    if (ec) return Fail(r, "cannot read " + target.string());
    if (size > WebRequest::kMaxBodyBytes) return Fail(r, "file larger than 4 MiB: " + target.string());
    std::ifstream in(target, std::ios::binary);
    if (!in) return Fail(r, "cannot read " + target.string());
    r.body.resize(static_cast<size_t>(size));
    in.read(r.body.data(), static_cast<std::streamsize>(size));
    // Keeps just the bytes that arrived, since the file may have shrunk after its size was taken.
    // Such a short read does not set bad(), so it is no failure.
    r.body.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad()) Fail(r, "cannot read " + target.string());
}

// Handed to OnBody by curl. The flag is needed because curl itself reports a refused piece only as
// a write error.
struct Transfer {
    WebRequest::Result* result;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never passes the cap; the piece that would cross it is
    // dropped whole and earlier ones stay.
    if (t->result->body.size() + n > WebRequest::kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // makes the transfer fail with a write error
    }
    t->result->body.append(data, n);
    return n;
}

void Fetch(const std::string& url, WebRequest::Result& r) {
    CURL* curl = curl_easy_init();
    if (!curl) return Fail(r, "cannot start a transfer");
    // Curl may write here for as long as the handle lives, so the buffer must outlast it.
    char errorText[CURL_ERROR_SIZE] = {};
    Transfer transfer{&r};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Timeouts through signals would hit whatever thread the signal lands on.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The option call is variadic and converts nothing, so the numbers passed must really be of
    // type long.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, WebRequest::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, WebRequest::kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, WebRequest::kMaxRedirects);
    // A redirect must not turn a web fetch into a read of a local file.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Stops a transfer whose announced size is too big; OnBody catches those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(WebRequest::kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "NineChests");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.responseCode);
    curl_easy_cleanup(curl);

    // Tested first, because a stop by OnBody also shows up as a curl error with a vaguer text.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(r, "response larger than 4 MiB");
    } else if (code != CURLE_OK) {
        Fail(r, errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code)));
    } else if (r.responseCode >= 400) {
        // To curl an error status is still a successful transfer, so it is turned into a failure
        // here, with the page left in body.
        Fail(r, "HTTP " + std::to_string(r.responseCode));
    }
}

}  // namespace

WebRequest::WebRequest(std::string url) : _url(std::move(url)), _result(std::make_shared<Result>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    std::shared_ptr<Result> result = request->_result;
    if (!IsWebAddress(request->_url)) {
        ReadPackageFile(request->_url, *result);
        Finish(*result);
        return request;
    }
    // Global set-up is not safe to race with transfers; do it once, here on the caller's thread.
    static std::once_flag curlReady;
    static CURLcode initCode = CURLE_OK;
    // Later callers wait until the set-up has ended. Its outcome is kept, so after a failed set-up
    // each web request fails with the same reason.
    std::call_once(curlReady, [] { initCode = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initCode != CURLE_OK) {
        Fail(*result, std::string("cannot set up web requests: ") + curl_easy_strerror(initCode));
        Finish(*result);
        return request;
    }
    try {
        // The thread holds its own copy of the address and a share of the result, never the
        // request itself, which the caller may drop at any time.
        std::thread([result, url = request->_url] {
            Fetch(url, *result);
            Finish(*result);
        }).detach();
    } catch (const std::system_error& e) {
        // No worker exists in this case, so the result must be finished here or a polling caller
        // would wait for ever.
        Fail(*result, std::string("cannot start the request thread: ") + e.what());
        Finish(*result);
    }
    return request;
}

bool WebRequest::isDone() const {
    return _result->done.load(std::memory_order_acquire);
}

// False also while the request is running, so test isDone() before taking it for success.
bool WebRequest::failed() const {
    return isDone() && _result->failed;
}

const std::string& WebRequest::error() const {
    return isDone() ? _result->error : EmptyString();
}

const std::string& WebRequest::text() const {
    return isDone() ? _result->body : EmptyString();
}

long WebRequest::responseCode() const {
    return isDone() ? _result->responseCode : 0;
}

}  // namespace nc
