#include "store/postgres/pg_connection.h"

#include "common/translate.h"
#include "store/dialect/jet_emit.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>


namespace zt::store {

namespace {

// Type numbers of the built-in types (catalog/pg_type.h, stable across versions).
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

std::string percentDecoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int hi = 0, lo = 0;
        auto hex = [](char c, int& v) {
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else return false;
            return true;
        };
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1], hi) && hex(s[i + 2], lo)) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Every text a connection string may carry as a password, written as it is and as it
// reads: found by looking, so that a string libpq refuses is cleaned as well.
std::set<std::string> passwordsIn(std::string_view conninfo) {
    std::set<std::string> found;
    auto add = [&](std::string_view raw) {
        if (raw.empty()) return;
        found.insert(std::string(raw));
        found.insert(percentDecoded(raw));
    };
    // What libpq itself reads.
    char* err = nullptr;
    if (PQconninfoOption* opts = PQconninfoParse(std::string(conninfo).c_str(), &err)) {
        for (PQconninfoOption* o = opts; o->keyword; ++o)
            if (std::string_view(o->keyword) == "password" && o->val && *o->val) add(o->val);
        PQconninfoFree(opts);
    }
    PQfreemem(err);
    const std::string lower = [&] {
        std::string l(conninfo);
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return l;
    }();
    // URI: postgresql://user:secret@host/db
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (lower.rfind(scheme, 0) != 0) continue;
        const std::size_t start = scheme.size();
        std::size_t end = conninfo.find_first_of("/?", start);
        if (end == std::string_view::npos) end = conninfo.size();
        const std::string_view authority = conninfo.substr(start, end - start);
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            const std::string_view userinfo = authority.substr(0, at);
            const std::size_t colon = userinfo.find(':');
            if (colon != std::string_view::npos) add(userinfo.substr(colon + 1));
        }
    }
    // "password=secret" or "password = 'se cret'", in a key/value string or a URI's query.
    for (std::size_t at = lower.find("password"); at != std::string::npos; at = lower.find("password", at + 1)) {
        std::size_t i = at + 8;
        while (i < conninfo.size() && isSpace(conninfo[i])) ++i;
        if (i >= conninfo.size() || conninfo[i] != '=') continue;
        ++i;
        while (i < conninfo.size() && isSpace(conninfo[i])) ++i;
        if (i < conninfo.size() && conninfo[i] == '\'') {
            std::string value;
            std::size_t j = i + 1;
            for (; j < conninfo.size() && conninfo[j] != '\''; ++j) {
                if (conninfo[j] == '\\' && j + 1 < conninfo.size()) ++j;
                value += conninfo[j];
            }
            add(conninfo.substr(i + 1, j - i - 1));
            add(value);
        } else {
            std::size_t j = i;
            while (j < conninfo.size() && !isSpace(conninfo[j]) && conninfo[j] != '&') ++j;
            add(conninfo.substr(i, j - i));
        }
    }
    return found;
}

// "host[:port]/dbname" of a connection (also one that failed), or nullopt when libpq
// knows no host yet.
std::string describe(PGconn* conn) {
    const char* host = conn ? PQhost(conn) : nullptr;
    const char* port = conn ? PQport(conn) : nullptr;
    const char* db = conn ? PQdb(conn) : nullptr;
    if (!host || !*host) return withArgs(translate("Server", "(the server of %1)"), {zt::kFiguresDbVariable});
    std::string name = host[0] == '/' || host[0] == '@' ? withArgs(translate("Server", "socket %1"), {host})
                                                        : std::string(host);
    if (port && *port && std::string_view(port) != "5432") name += ":" + std::string(port);
    name += "/";
    name += db ? db : "";
    return name;
}

std::string serverLabel(const std::string& server) {
    return withArgs(translate("Server", "PostgreSQL server %1"), {server});
}

// libpq's message on one line, without its trailing newline. libpq's and the server's
// texts are shown as they are: they hold no password unless the program put one there.
std::string cleaned(const char* message, std::string_view) {
    std::string m = message ? message : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    for (auto& line : m)
        if (line == '\n') line = ' ';
    return m;
}

bool holdsPassword(std::string_view text, std::string_view conninfo) {
    for (const auto& p : passwordsIn(conninfo))
        if (text.find(p) != std::string_view::npos) return true;
    return false;
}

}  // namespace


std::string conninfoWithoutPassword(std::string_view conninfo) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(std::string(conninfo).c_str(), &err);
    PQfreemem(err);
    if (opts) {
        // Rebuilt from what libpq reads, every keyword but the password.
        std::string out;
        for (PQconninfoOption* o = opts; o->keyword; ++o) {
            if (!o->val || std::string_view(o->keyword) == "password") continue;
            std::string value;
            for (const char* c = o->val; *c; ++c) {
                if (*c == '\'' || *c == '\\') value += '\\';
                value += *c;
            }
            out += (out.empty() ? "" : " ") + std::string(o->keyword) + "='" + value + "'";
        }
        PQconninfoFree(opts);
        return out;
    }
    // A string libpq cannot read is not shown: where its password ends cannot be told.
    return translate("Server", "(a string libpq cannot read, not shown)");
}

std::string pgIdent(std::string_view name) { return jet::quoteIdent(std::string(name)); }

// ---------------------------------------------------------------------------------------
// Time limits

namespace {

std::mutex gLimitsMutex;
StatementLimits gDefaultLimits;
std::atomic<int> gLongWork{0};

// "30", "30s", "1500ms", "5min" -> seconds; nullopt for anything else.
std::optional<double> secondsOf(std::string_view text) {
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || !(value > 0) || value > 86400.0 * 7) return std::nullopt;
    const std::string_view unit = text.substr(static_cast<std::size_t>(res.ptr - text.data()));
    if (unit.empty() || unit == "s") return value;
    if (unit == "ms") return value / 1000;
    if (unit == "min") return value * 60;
    return std::nullopt;
}

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace {

ServerWaitHook& waitHook() {
    static ServerWaitHook hook;
    return hook;
}

}  // namespace

ServerWaitHook setServerWaitHook(ServerWaitHook hook) {
    ServerWaitHook old = std::move(waitHook());
    waitHook() = std::move(hook);
    return old;
}

void setStatementLimits(double readSeconds, double longSeconds) {
    std::lock_guard lock(gLimitsMutex);
    if (readSeconds > 0) gDefaultLimits.readSeconds = readSeconds;
    if (longSeconds > 0) gDefaultLimits.longSeconds = longSeconds;
}

StatementLimits statementLimitsOf(std::string_view conninfo) {
    StatementLimits limits;
    {
        std::lock_guard lock(gLimitsMutex);
        limits = gDefaultLimits;
    }
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(std::string(conninfo).c_str(), &err);
    PQfreemem(err);
    if (!opts) return limits;
    std::string options;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (std::string_view(o->keyword) == "options" && o->val) options = o->val;
    PQconninfoFree(opts);
    for (const auto& [key, target] : {std::pair{std::string("zentoria.read_timeout="), &limits.readSeconds},
                                      std::pair{std::string("zentoria.write_timeout="), &limits.longSeconds}}) {
        const std::size_t at = options.find(key);
        if (at == std::string::npos) continue;
        const std::size_t start = at + key.size();
        std::size_t end = start;
        while (end < options.size() && !isSpace(options[end])) ++end;
        if (const auto v = secondsOf(std::string_view(options).substr(start, end - start))) *target = *v;
    }
    return limits;
}

ServerLongWork::ServerLongWork() { ++gLongWork; }
ServerLongWork::~ServerLongWork() { --gLongWork; }

PgParam::PgParam(double v) {
    if (std::isnan(v)) {
        text_ = "NaN";
    } else if (std::isinf(v)) {
        text_ = v > 0 ? "Infinity" : "-Infinity";
    } else {
        std::array<char, 64> buf{};
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
        text_ = std::string(buf.data(), res.ptr);
    }
}

PgParam PgParam::of(const Value& v) {
    if (v.isNull()) return PgParam();
    if (v.isInteger()) return PgParam(std::get<std::int64_t>(v.raw()));
    if (v.isDouble()) return PgParam(std::get<double>(v.raw()));
    return PgParam(v.toText());
}

// ---------------------------------------------------------------------------------------
// PgResult

PgResult::PgResult(pg_result* r) : r_(r) {}
PgResult::PgResult(PgResult&& o) noexcept : r_(o.r_), origin_(std::move(o.origin_)) { o.r_ = nullptr; }
PgResult& PgResult::operator=(PgResult&& o) noexcept {
    if (this != &o) {
        PQclear(r_);
        r_ = o.r_;
        origin_ = std::move(o.origin_);
        o.r_ = nullptr;
    }
    return *this;
}
PgResult::~PgResult() { PQclear(r_); }

int PgResult::rows() const { return r_ ? PQntuples(r_) : 0; }
int PgResult::columns() const { return r_ ? PQnfields(r_) : 0; }
bool PgResult::isNull(int row, int column) const { return !r_ || PQgetisnull(r_, row, column); }
std::string PgResult::text(int row, int column) const {
    return isNull(row, column) ? std::string() : std::string(PQgetvalue(r_, row, column));
}

Value PgResult::value(int row, int column) const {
    if (isNull(row, column)) return Value();
    const std::string t = text(row, column);
    switch (PQftype(r_, column)) {
    case kInt2:
    case kInt4:
    case kInt8: {
        std::int64_t n = 0;
        std::from_chars(t.data(), t.data() + t.size(), n);
        return Value(n);
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        double d = 0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), d);
        if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(d)) {
            const char* name = PQfname(r_, column);
            const std::string shown = t.size() > 40 ? t.substr(0, 20) + "…(" + std::to_string(t.size()) + " characters)" : t;
            throw DbError(origin_, withArgs(translate("Server", "the value %1 of \"%2\" is beyond the range of the "
                                                                "program's numbers (about ±1.8e308) or not a number; "
                                                                "it is not shown as another value"),
                                            {shown, name ? name : "?"}));
        }
        return Value(d);
    }
    default:
        return Value(t);
    }
}

std::optional<Currency> PgResult::currency(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    std::string t = text(row, column);
    // numeric prints the scale it holds ("12.500000"): zeros past four decimals go.
    if (const auto dot = t.find('.'); dot != std::string::npos) {
        while (t.size() > dot + 5 && t.back() == '0') t.pop_back();
    }
    return Currency::parse(t);
}

long long PgResult::affected() const {
    const char* n = r_ ? PQcmdTuples(r_) : nullptr;
    return n && *n ? std::atoll(n) : 0;
}

std::string PgResult::command() const { return r_ ? PQcmdStatus(r_) : ""; }

// ---------------------------------------------------------------------------------------
// PgConnection

PgConnection::PgConnection(pg_conn* conn, std::string conninfo, std::string server)
    : conn_(conn), limits_(statementLimitsOf(conninfo)), conninfo_(std::move(conninfo)), server_(std::move(server)) {}

PgConnection::PgConnection(PgConnection&& o) noexcept
    : conn_(o.conn_), limits_(o.limits_), timedOut_(o.timedOut_), conninfo_(std::move(o.conninfo_)),
      server_(std::move(o.server_)), prepared_(std::move(o.prepared_)) {
    o.conn_ = nullptr;
}

PgConnection& PgConnection::operator=(PgConnection&& o) noexcept {
    if (this != &o) {
        close();
        conn_ = o.conn_;
        limits_ = o.limits_;
        timedOut_ = o.timedOut_;
        conninfo_ = std::move(o.conninfo_);
        server_ = std::move(o.server_);
        prepared_ = std::move(o.prepared_);
        o.conn_ = nullptr;
    }
    return *this;
}

PgConnection::~PgConnection() { close(); }

bool PgConnection::lost() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

void PgConnection::close() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
}

PgConnection PgConnection::open(std::string_view conninfo) {
    const std::string info(conninfo);
    // The string comes last but one: what it says about the time-out and the program's
    // name wins over these defaults; the encoding is always UTF-8, the program's own.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "zentoria", info.c_str(), "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (!conn) throw DbError(serverLabel(describe(nullptr)), translate("Server", "out of memory while connecting"));
    const std::string server = describe(conn);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = cleaned(PQerrorMessage(conn), info);
        PQfinish(conn);
        char* parseError = nullptr;
        PQconninfoOption* opts = PQconninfoParse(info.c_str(), &parseError);
        PQfreemem(parseError);
        const bool readable = opts != nullptr;
        PQconninfoFree(opts);
        if (!readable) {
            // libpq quotes the part it could not read, which may be the password: then
            // the string is shown without its password instead.
            const std::string why =
                holdsPassword(message, info)
                    ? translate("Server", "libpq's message quotes the string, password and all, so it is not shown; "
                                          "check its quotes, its \"=\" signs and its percent signs")
                    : message;
            throw DbError(serverLabel(server),
                          withArgs(translate("Server", "%1 is not a connection string or URI libpq reads: %2. Correct "
                                                       "it (docs/FIGURES_SERVER.md shows the forms), then try again"),
                                   {zt::kFiguresDbVariable, why}));
        }
        throw DbError(serverLabel(server),
                      withArgs(translate("Server", "cannot connect: %1. Check that the server is running and can be "
                                                   "reached from this computer, and that %2 names it, then try "
                                                   "again"),
                               {message, zt::kFiguresDbVariable}));
    }
    // The server's notices ("already exists, skipping") are not the user's business.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return PgConnection(conn, info, server);
}

DbError PgConnection::error(const std::string& message) const {
    return DbError(serverLabel(server_), message);
}

DbError PgConnection::failure(const std::string& what, pg_result* r) const {
    if (!conn_) return error(what + ": " + translate("Server", "the connection is closed"));
    if (PQstatus(conn_) == CONNECTION_BAD)
        return error(what + ": " +
                     withArgs(translate("Server", "the connection to the server was lost (%1); nothing of the "
                                                  "unfinished transaction was kept. Check that the server is running, "
                                                  "then try again"),
                              {cleaned(PQerrorMessage(conn_), conninfo_)}));
    std::string message = cleaned(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_), conninfo_);
    if (r) {
        if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
            if (message.find(detail) == std::string::npos) message += " (" + cleaned(detail, conninfo_) + ")";
    }
    return error(what + ": " + message);
}

namespace {

// The parameters as libpq takes them: texts, a null pointer for a null.
std::vector<const char*> valuesOf(const std::vector<PgParam>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.isNull() ? nullptr : p.text().c_str());
    return values;
}

}  // namespace

PgResult PgConnection::checked(pg_result* r) const {
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        DbError e = failure(translate("Server", "the statement failed"), r);
        PQclear(r);
        throw e;
    }
    PgResult result(r);
    result.setOrigin(serverLabel(server_));
    return result;
}

double PgConnection::currentLimit() const {
    return gLongWork.load() > 0 ? limits_.longSeconds : limits_.readSeconds;
}

namespace {

std::string secondsText(double limit) {
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), limit);
    return std::string(buf.data(), res.ptr) + " s";
}

}  // namespace

void PgConnection::cancelRunning() {
    if (!conn_) return;
    // PQcancel opens a connection of its own and waits for the server to close it: on
    // a server that does not answer it would wait for good, so it runs apart, and the
    // statement's results are awaited here for a few seconds only.
    if (PGcancel* cancel = PQgetCancel(conn_)) {
        std::thread([cancel] {
            char message[256];
            PQcancel(cancel, message, sizeof message);
            PQfreeCancel(cancel);
        }).detach();
    }
    const double deadline = seconds() + 5;
    const int socket = PQsocket(conn_);
    while (PQstatus(conn_) == CONNECTION_OK) {
        while (PQisBusy(conn_)) {
            const double left = deadline - seconds();
            if (left <= 0 || socket < 0) {
                // No answer to the cancel: closing the connection makes the server end
                // the statement and roll its transaction back when it comes to it.
                close();
                return;
            }
            pollfd p{socket, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
            if (!PQconsumeInput(conn_)) break;
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        const auto status = PQresultStatus(r);
        PQclear(r);
        if (status == PGRES_COPY_IN) PQputCopyEnd(conn_, "cancelled");
    }
}

void PgConnection::throwTimedOut(double limitSeconds) {
    timedOut_ = true;
    cancelRunning();
    rollbackQuietly();
    throw error(withArgs(translate("Server", "the statement took longer than its limit of %1 and was cancelled; "
                                             "nothing of its transaction was kept (the server may be busy, hold a "
                                             "lock another session keeps, or have stopped answering; the limit is set "
                                             "with \"-c zentoria.read_timeout=SECONDS\" or \"-c "
                                             "zentoria.write_timeout=SECONDS\" in the options of the connection "
                                             "string, or figuresReadTimeout and figuresWriteTimeout in the settings "
                                             "file)"),
                         {secondsText(limitSeconds)}));
}

void PgConnection::throwCancelledByUser() {
    timedOut_ = true;  // not run again either
    cancelRunning();
    rollbackQuietly();
    throw error(translate("Server", "the statement was cancelled (\"Annulla\") while it waited for the server; "
                                    "nothing of its transaction was kept"));
}

pg_result* PgConnection::awaitResult(double limitSeconds) {
    const double start = seconds();
    const double deadline = start + limitSeconds;
    const int socket = PQsocket(conn_);
    PGresult* kept = nullptr;
    // The hook is told when the wait ends, however it ends.
    const ServerWaitHook hook = waitHook();
    struct Done {
        const ServerWaitHook& hook;
        double start;
        ~Done() {
            if (hook) hook(seconds() - start, true);
        }
    } done{hook, start};
    for (;;) {
        while (PQisBusy(conn_)) {
            const double left = deadline - seconds();
            if (left <= 0) {
                PQclear(kept);
                throwTimedOut(limitSeconds);
            }
            if (hook && !hook(seconds() - start, false)) {
                PQclear(kept);
                throwCancelledByUser();
            }
            pollfd p{socket, POLLIN, 0};
            const double slice = hook ? std::min(left, 0.1) : std::min(left, 3600.0);
            const int n = ::poll(&p, 1, static_cast<int>(slice * 1000) + 1);
            if (n < 0 && errno != EINTR) break;
            if (!PQconsumeInput(conn_)) break;  // the connection was lost: PQgetResult says so
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        const auto status = PQresultStatus(r);
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
            PQclear(kept);
            return r;
        }
        const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
        const bool keptFailed = kept && PQresultStatus(kept) != PGRES_COMMAND_OK && PQresultStatus(kept) != PGRES_TUPLES_OK;
        if (keptFailed) {
            PQclear(r);
        } else {
            PQclear(kept);
            kept = r;
        }
        (void)failed;
        if (PQstatus(conn_) == CONNECTION_BAD) break;
    }
    return kept;
}

PgResult PgConnection::exec(std::string_view sql, const std::vector<PgParam>& params) {
    if (!conn_) throw error(translate("Server", "the connection is closed"));
    timedOut_ = false;
    const auto values = valuesOf(params);
    const std::string text(sql);
    if (!PQsendQueryParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr,
                           values.empty() ? nullptr : values.data(), nullptr, nullptr, 0))
        throw failure(translate("Server", "the statement failed"));
    return checked(awaitResult(currentLimit()));
}

PgResult PgConnection::execPrepared(const std::string& sql, const std::vector<PgParam>& params) {
    if (!conn_) throw error(translate("Server", "the connection is closed"));
    timedOut_ = false;
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        // Statements are few (the figure operations' shapes); a program that made many
        // starts again rather than keep them all on the server.
        if (prepared_.size() >= 200) {
            exec("DEALLOCATE ALL");
            prepared_.clear();
        }
        const std::string name = "zt_" + std::to_string(prepared_.size() + 1);
        if (!PQsendPrepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(params.size()), nullptr))
            throw failure(translate("Server", "the statement failed"));
        PGresult* r = awaitResult(currentLimit());
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
            DbError e = failure(translate("Server", "the statement failed"), r);
            PQclear(r);
            throw e;
        }
        PQclear(r);
        it = prepared_.emplace(sql, name).first;
    }
    const auto values = valuesOf(params);
    if (!PQsendQueryPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()),
                             values.empty() ? nullptr : values.data(), nullptr, nullptr, 0))
        throw failure(translate("Server", "the statement failed"));
    return checked(awaitResult(currentLimit()));
}

void PgConnection::execScript(std::string_view sql) {
    if (!conn_) throw error(translate("Server", "the connection is closed"));
    timedOut_ = false;
    if (!PQsendQuery(conn_, std::string(sql).c_str())) throw failure(translate("Server", "the statements failed"));
    PGresult* r = awaitResult(currentLimit());
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        DbError e = failure(translate("Server", "the statements failed"), r);
        PQclear(r);
        throw e;
    }
    PQclear(r);
}

void PgConnection::copyRows(std::string_view table, const std::vector<std::string>& columns,
                            const std::vector<std::vector<PgParam>>& rows) {
    std::size_t at = 0;
    copyRows(table, columns, [&](std::vector<PgParam>& row) {
        if (at == rows.size()) return false;
        row = rows[at++];
        return true;
    });
}

void PgConnection::copyRows(std::string_view table, const std::vector<std::string>& columns,
                            const std::function<bool(std::vector<PgParam>& row)>& next) {
    std::string sql = "COPY " + pgIdent(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + pgIdent(columns[i]);
    sql += ") FROM STDIN";
    if (!conn_) throw error(translate("Server", "the connection is closed"));
    timedOut_ = false;
    const double limit = currentLimit();
    const double deadline = seconds() + limit;
    if (!PQsendQuery(conn_, sql.c_str()))
        throw failure(withArgs(translate("Server", "cannot copy into %1"), {std::string(table)}));
    PGresult* r = awaitResult(limit);
    if (!r || PQresultStatus(r) != PGRES_COPY_IN) {
        DbError e = failure(withArgs(translate("Server", "cannot copy into %1"), {std::string(table)}), r);
        PQclear(r);
        throw e;
    }
    PQclear(r);
    // Ends the copy unfinished (the server then keeps none of its rows) and reads what
    // the server says, so that the connection is ready for the next statement.
    auto abandon = [&](const char* why) {
        PQputCopyEnd(conn_, why);
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
    };
    // COPY's text form: tab between values, a newline after each row, \N for null,
    // backslash escapes for the characters that would end a value.
    std::string buffer;
    bool sent = true;
    // The rows go out without blocking, so that a server that stops reading them is
    // noticed at the deadline.
    PQsetnonblocking(conn_, 1);
    auto flush = [&] {
        while (sent && !buffer.empty()) {
            const int put = PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size()));
            if (put == 1) break;
            if (put < 0 || !flushWithin(deadline)) sent = false;
        }
        buffer.clear();
        if (sent && !flushWithin(deadline)) sent = false;
    };
    auto timedOut = [&] { return seconds() >= deadline; };
    std::vector<PgParam> row;
    try {
        while (sent && next(row)) {
            if (row.size() != columns.size())
                throw error(withArgs(translate("Server", "cannot copy into %1: a row has %2 values instead of %3"),
                                     {std::string(table), std::to_string(row.size()), std::to_string(columns.size())}));
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i) buffer += '\t';
                if (row[i].isNull()) {
                    buffer += "\\N";
                    continue;
                }
                for (char c : row[i].text()) {
                    switch (c) {
                    case '\\': buffer += "\\\\"; break;
                    case '\t': buffer += "\\t"; break;
                    case '\n': buffer += "\\n"; break;
                    case '\r': buffer += "\\r"; break;
                    default: buffer += c;
                    }
                }
            }
            buffer += '\n';
            if (buffer.size() > (1 << 16)) flush();
        }
    } catch (...) {
        // The rows could not be read: the copy ends unfinished, the error goes on.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
            PQsetnonblocking(conn_, 0);
            abandon("the rows could not be read");
        }
        throw;
    }
    flush();
    if (sent) {
        int end = 0;
        while ((end = PQputCopyEnd(conn_, nullptr)) == 0 && flushWithin(deadline)) {
        }
        sent = end == 1 && flushWithin(deadline);
    }
    if (!sent && timedOut()) {
        PQsetnonblocking(conn_, 0);
        throwTimedOut(limit);
    }
    PQsetnonblocking(conn_, 0);
    if (!sent) {
        DbError e = failure(withArgs(translate("Server", "cannot copy into %1"), {std::string(table)}));
        cancelRunning();
        throw e;
    }
    PGresult* done = awaitResult(std::max(deadline - seconds(), 1.0));
    if (!done || PQresultStatus(done) != PGRES_COMMAND_OK) {
        DbError e = failure(withArgs(translate("Server", "cannot copy into %1"), {std::string(table)}), done);
        PQclear(done);
        throw e;
    }
    PQclear(done);
}

bool PgConnection::flushWithin(double deadline) {
    for (;;) {
        const int f = PQflush(conn_);
        if (f == 0) return true;
        if (f < 0) return false;
        const double left = deadline - seconds();
        if (left <= 0) return false;
        pollfd p{PQsocket(conn_), POLLOUT | POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min(left, 3600.0) * 1000) + 1);
        if ((p.revents & POLLIN) && !PQconsumeInput(conn_)) return false;
    }
}

void PgConnection::rollbackQuietly() noexcept {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
    // Bounded as every statement: a server that does not answer has the connection
    // closed, which rolls the transaction back on its side.
    if (!PQsendQuery(conn_, "ROLLBACK")) {
        close();
        return;
    }
    const double deadline = seconds() + 10;
    while (conn_ && PQisBusy(conn_)) {
        const double left = deadline - seconds();
        if (left <= 0) {
            close();
            return;
        }
        pollfd p{PQsocket(conn_), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (!PQconsumeInput(conn_)) break;
    }
    while (conn_) {
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        PQclear(r);
    }
}

}  // namespace zt::store
