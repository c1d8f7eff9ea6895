#!/usr/bin/python3
"""Starts the peers netprobe.exe talks to (the scripted server, microsocks,
danted and tinyproxy), runs it once under Wine, and
stops the peers: run_netprobe.py NETPROBE_EXE WINE_EXEC SERVER_SCRIPT"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from listeners import danted_argv, free_port, start_listening  # noqa: E402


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
        tmp = tempfile.mkdtemp(prefix="netprobe")
        socks_port = free_port()
        peers.append(start_listening(["/usr/bin/microsocks", "-i", "127.0.0.1", "-p", str(socks_port)], socks_port))
        dante_port = free_port()
        peers.append(start_listening(danted_argv(dante_port, tmp), dante_port))
        tiny_port = free_port()
        tiny_conf = os.path.join(tmp, "tinyproxy.conf")
        with open(tiny_conf, "w") as f:
            f.write("Port %d\nListen 127.0.0.1\nTimeout 60\nAllow 127.0.0.1\nLogLevel Error\nMaxClients 10\n"
                    % tiny_port)
        peers.append(start_listening(["/usr/bin/tinyproxy", "-d", "-c", tiny_conf], tiny_port))
        ini = os.path.join(tmp, "TMYDEBUG.INI")
        with open(ini, "w") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % direct_port)
        win_ini = subprocess.run(["winepath", "-w", ini], capture_output=True, text=True,
                                 env=dict(os.environ, WINEDEBUG="-all")).stdout.strip() or ini
        rc = subprocess.call([wine_exec, exe, win_ini, str(direct_port), str(fault_port), str(resume_port),
                              str(socks_port), str(dante_port), str(tiny_port)])
        return rc
    finally:
        for p in peers:
            p.kill()
            p.wait()


if __name__ == "__main__":
    sys.exit(main())
