/*
 * Gives tests throwaway PostgreSQL databases on a private server. The first call of
 * postgres_cluster() builds the one shared instance, whose constructor finds the binaries,
 * initialises a data folder and starts the server; each later fresh_database() call creates one
 * more database in it. A setup step that fails stores its reason and leaves running_ false, which
 * turns every request for a database into an empty string. The destructor stops the server before
 * deleting its folder.
 */
#pragma once
// A PostgreSQL cluster of the test program's own: made with initdb in a temporary folder,
// listening on loopback only, stopped and removed when the program ends. As root (which
// initdb refuses) it runs as the system's "postgres" user. Where PostgreSQL is not
// installed, fresh_database() gives "" and why_not() says why.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <glob.h>
#include <string>

namespace kv::testing {

class PostgresCluster {
public:
    PostgresCluster() { start(); }
    ~PostgresCluster() {
        // An immediate stop skips the shutdown checkpoint, which is no loss as the data is deleted
        // next.
        if (running_) run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate stop > /dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ec;
            // The error_code overload reports failure without throwing, which a destructor must
            // not do.
            std::filesystem::remove_all(dir_, ec);
        }
    }
    // A new, empty database's URI ("" when there is no cluster).
    std::string fresh_database() {
        if (!running_) return "";
        // The counter makes names unique within the cluster: kivaro_test_1, kivaro_test_2 and so
        // on.
        const std::string name = "kivaro_test_" + std::to_string(++made_);
        if (run(bin_ + "/createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U kivaro " + name) != 0) return "";
        return "postgresql://kivaro@127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    const std::string& why_not() const { return why_; }

private:
    // as_ is empty for an ordinary user; for root it holds the runuser prefix. Returns 0 on
    // success.
    int run(const std::string& command) const { return std::system((as_ + command).c_str()); }

    void start() {
        glob_t found{};
        if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) != 0 || found.gl_pathc == 0) {
            globfree(&found);
            why_ = "SKIPPED: PostgreSQL is not installed (apt-get install postgresql)";
            return;
        }
        // glob() sorts its matches, so the last one is taken when several versions are installed.
        bin_ = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
        globfree(&found);
        std::string tmpl = (std::filesystem::temp_directory_path() / "kivaro-pg-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            why_ = "SKIPPED: no temporary folder for PostgreSQL";
            return;
        }
        dir_ = tmpl;
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            // The folder was made by root, so the postgres user must own it before initdb can
            // write there.
            if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "SKIPPED: running as root without a 'postgres' user to run PostgreSQL as";
                return;
            }
            as_ = "runuser -u postgres -- ";
        }
        port_ = free_port();
        if (run(bin_ + "/initdb -D " + dir_ + "/data -A trust -U kivaro -E UTF8 --no-sync > " + dir_ + "/initdb.log 2>&1") != 0) {
            why_ = "SKIPPED: initdb failed (see " + dir_ + "/initdb.log)";
            return;
        }
        // The Unix socket goes into the temporary folder, and durability is switched off for
        // speed.
        const std::string opts = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " + dir_ +
                                 " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
        if (run(bin_ + "/pg_ctl -D " + dir_ + "/data -o '" + opts + "' -l " + dir_ + "/server.log -w start > /dev/null") != 0) {
            why_ = "SKIPPED: PostgreSQL did not start (see " + dir_ + "/server.log)";
            return;
        }
        // Set last, so that it is true only after every step has succeeded.
        running_ = true;
    }

    // Binding to port 0 makes the system choose a free port, which getsockname() reads back.
    static int free_port() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 55432;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    std::string bin_, dir_, as_, why_;
    int port_ = 0;
    int made_ = 0;
    bool running_ = false;
};

inline PostgresCluster& postgres_cluster() {
    static PostgresCluster cluster;
    return cluster;
}

} // namespace kv::testing
