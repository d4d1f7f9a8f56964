#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets from the sample exams, their content files and the
examples of the docs. Fields of an input are separated by NUL bytes, as tests/fuzz/FuzzSupport.h
reads them. Run from anywhere; existing seeds of the same name are replaced."""

import hashlib
import json
import pathlib

FUZZ = pathlib.Path(__file__).resolve().parent.parent
ROOT = FUZZ.parent.parent
SAMPLES = ROOT / "samples"


def write(target, *fields):
    data = b"\0".join(f if isinstance(f, bytes) else f.encode("utf-8") for f in fields)
    folder = FUZZ / target
    folder.mkdir(exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def exams():
    for path in sorted((SAMPLES / "exams").glob("*.json")):
        yield path, json.loads(path.read_text(encoding="utf-8"))


def main():
    for path, exam in exams():
        write("fuzz_examsource", path.read_bytes())
        info = exam["info"]
        for key in ("ExamDef", "Difficulty", "NewInfo"):
            if key in info:
                write("fuzz_parameterstring", info[key], "ADPTPDCNT", "7")
        write("fuzz_parameterstring", info["Name"], "CFA", "Y")
        for q in exam["questions"]:
            answers = [q.get("Answer%d" % k, "") for k in range(5)]
            head = "%d,%d" % (q["QTypeID"], q["CorrectAnswer"])
            typed = answers[2] if q["QTypeID"] in (4, 5) else "A"
            write("fuzz_answers", head, *answers, typed, answers[0].split(";")[2:3][0]
                  if q["QTypeID"] == 7 and answers[0].count(";") >= 2 else "")
            write("fuzz_markup", q["Question"])
            if q["Explanation"]:
                write("fuzz_markup", q["Explanation"])
            if q["QTypeID"] in (4, 5):
                write("fuzz_pattern", answers[0], answers[2] or "answer")
            if q.get("Web"):
                write("fuzz_parameterstring", q["Web"], "WebCount", "2")
    for path in ROOT.glob("tests/tools/data/*.json"):
        write("fuzz_examsource", path.read_bytes())

    for path in sorted((SAMPLES / "content").glob("*.rgn")):
        write("fuzz_hotspot", path.read_bytes(), b"\x0a\0\0\0\x14\0\0\0")

    write("fuzz_ini", (SAMPLES / "content" / "xdocs.ini").read_bytes(), "XDOCS", "PATH2", "none",
          b"\xff")
    write("fuzz_ini", b"[Menu]\r\nTitle = \"Quoted value\" \r\n; comment\r\n[Other]\r\nkey=1\r\n",
          "menu", "TITLE", "default ", b"\x10")
    for path in sorted((SAMPLES / "content" / "docs").glob("*.txt")):
        write("fuzz_ini", path.read_bytes()[:2048], "A", "B", "", b"\x40")

    write("fuzz_settings", "/STUDYNUMQ=30\\/DEFTESTSIM=TRUE\\/LVTMAIL=a@b.example\\"
          "/PATH=C:*Tesmora*docs\\{MAINX=120}{MAINY=80}", "STUDYNUMQ", "42")
    write("fuzz_settings", "/APP_TITLE=My Trainer\\/TITLE_SIZE=12\\/ODD=a\u0005b\\", "odd",
          "x\u0008y")
    write("fuzz_settings", "", "Prompt", "TRUE")

    write("fuzz_commandline", "/STUDY /DB:EXAM1.REC /SUBCAT:3,7")
    write("fuzz_commandline", "/EXAM /DB:networking.rec /SUBCAT:1, 2 ,3")
    write("fuzz_commandline", "/L32 http://www.lunavell.example/")
    write("fuzz_commandline", "/DB:A.REC /SUBCAT:3 /STUDY")

    write("fuzz_pattern", "#KEYWORD(dns) AND NOT KEYWORD(wins)", "the DNS server")
    write("fuzz_pattern", "#INSTR(1, UCASE($ANSWER$), \"X\") > 0 OR LEN(TRIM($ANSWER$)) = 3",
          "  x y ")
    write("fuzz_pattern", "#MID($ANSWER$, 2, 1) = \"B\" AND LEFT($ANSWER$, 1) <> RIGHT($ANSWER$, 1)",
          "abc")
    write("fuzz_pattern", "domain name system", "Domain Name\r\nSystem")


if __name__ == "__main__":
    main()
