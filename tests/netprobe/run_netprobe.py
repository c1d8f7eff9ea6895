#!/usr/bin/python3
"""Starts the peers netprobe.exe talks to, runs it once under Wine, and
stops the peers: run_netprobe.py NETPROBE_EXE WINE_EXEC SERVER_SCRIPT"""
import os
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_server(server_script, scripts):
    args = ["/usr/bin/python3", server_script, "--port", "0"]
    for s in scripts:
        args += ["--script", s]
    p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    return p, int(p.stdout.readline())


def main():
    exe, wine_exec, server_script = sys.argv[1:4]
    peers = []
    try:
        direct, direct_port = start_server(server_script, ["greet+hello+wait"])
        faults, fault_port = start_server(server_script, [
            "greet+hello+badseq+silent:5", "greet+hello+endmark+silent:5", "greet5+silent:5",
            "greet+hello+error:105+silent:5", "greet+hello+dropmid"])
        resume, resume_port = start_server(server_script, ["greet+hello:77+expect:2+drop", "greet+hello+wait"])
        peers += [direct, faults, resume]
        socks_port = free_port()
        peers.append(subprocess.Popen(["/usr/bin/microsocks", "-i", "127.0.0.1", "-p", str(socks_port)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", socks_port)).close()
                break
            except OSError:
                time.sleep(0.05)
        tmp = tempfile.mkdtemp(prefix="netprobe")
        ini = os.path.join(tmp, "TMYDEBUG.INI")
        with open(ini, "w") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % direct_port)
        win_ini = subprocess.run(["winepath", "-w", ini], capture_output=True, text=True,
                                 env=dict(os.environ, WINEDEBUG="-all")).stdout.strip() or ini
        rc = subprocess.call([wine_exec, exe, win_ini, str(direct_port), str(fault_port), str(resume_port),
                              str(socks_port)])
        return rc
    finally:
        for p in peers:
            p.kill()
            p.wait()


if __name__ == "__main__":
    sys.exit(main())
