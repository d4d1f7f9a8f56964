#!/usr/bin/env python3
"""Checks the sample exam sources against the agreed JSON source format and the content folder.

    python3 samples/tools/check_exams.py [samples/exams/*.json]

Without arguments every samples/exams/*.json is checked. Exit status 0 when nothing is wrong;
each problem is printed as "FILE: QID n: message". Warnings (printed with "warning:") do not
fail the check.
"""
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.dirname(HERE)
CONTENT = os.path.join(SAMPLES, "content")

PD = "\\" * 3
LD = "\\" * 2 + "*"
OPTIONAL_INFO = ["SubjectName", "Author", "ExamDef", "Difficulty", "NewInfo"]
QUESTION_COLUMNS = ["Notes", "Web", "Bitmap"]


class Report:
    def __init__(self, path):
        self.path = os.path.relpath(path)
        self.errors = 0

    def error(self, where, msg):
        self.errors += 1
        print("%s: %s%s" % (self.path, where + ": " if where else "", msg))

    def warn(self, where, msg):
        print("%s: %swarning: %s" % (self.path, where + ": " if where else "", msg))


# ---------------------------------------------------------------- helpers
def find_file(rel):
    """Resolves a path relative to the content folder the way the program does: '\\' or '/'
    separated, each part matched without regard to letter case."""
    parts = [p for p in re.split(r"[\\/]", rel) if p]
    cur = CONTENT
    for part in parts:
        try:
            names = os.listdir(cur)
        except OSError:
            return None
        match = [n for n in names if n.lower() == part.lower()]
        if not match:
            return None
        cur = os.path.join(cur, match[0])
    return cur if parts else None


def local_path(link):
    """Content-relative path of a %LVTDIR% link, or None for links outside the program folder."""
    m = re.match(r"(?i)^%LVTDIR[^%]*%[\\/]?(.*)$", link.strip())
    return m.group(1) if m else None


def param_items(text):
    """The items of a ParameterString as (key, value) pairs, and the text left outside them."""
    items, rest, pos = [], "", 0
    for m in re.finditer(r"\{([^=}]*)=([^}]*)\}", text):
        rest += text[pos:m.start()]
        items.append((m.group(1), m.group(2)))
        pos = m.end()
    rest += text[pos:]
    return items, rest


def get_param(text, key):
    # Same reading as the program: first "{KEY=" without regard to case, value up to "}".
    up = text.upper()
    i = up.find("{" + key.upper() + "=")
    if i < 0:
        return None
    j = text.find("=", i)
    k = text.find("}", j)
    return text[j + 1:] if k < 0 else text[j + 1:k]


def get_int(text, key):
    v = get_param(text, key)
    try:
        return int(v.strip()) if v is not None else None
    except ValueError:
        return None


def markup_elements(text):
    """Yields (kind, content) for pictures ('pic') and links ('link'), following the tokenizer:
    a tag closes only with its own delimiter, searched from the third character after it."""
    i = 0
    while i < len(text):
        p = text.find(PD, i)
        l = text.find(LD, i)
        cands = [x for x in (p, l) if x >= 0]
        if not cands:
            return
        start = min(cands)
        # At a position where both delimiters could start, the picture delimiter comes first
        # only when the text really holds three backslashes.
        delim = PD if start == p else LD
        end = text.find(delim, start + 3)
        if end < 0:
            yield ("unclosed", text[start:start + 30])
            return
        if end > start + 3:
            yield ("pic" if delim == PD else "link", text[start + 3:end])
        i = end + 3


def check_picture(rep, where, name):
    if not name.lower().endswith((".png", ".bmp", ".jpg", ".gif")):
        rep.warn(where, "picture '%s' is not a PNG" % name)
    if find_file(name) is None:
        rep.error(where, "picture '%s' not found in samples/content" % name)


def check_markup(rep, where, text, allow_links):
    for kind, content in markup_elements(text):
        if kind == "unclosed":
            rep.error(where, "unclosed markup tag near '%s'" % content)
        elif kind == "pic":
            check_picture(rep, where, content)
        else:
            if not allow_links:
                rep.warn(where, "a link tag is shown as plain text here")
                continue
            if ";" not in content:
                rep.error(where, "link '%s' has no ';' between caption and path" % content)
                continue
            cap, path = content.split(";", 1)
            if not cap.strip():
                rep.error(where, "link without caption")
            if "%" in path:
                rep.error(where, "question-text links are relative to the program folder; "
                                 "'%s' must not use a variable" % path)
            elif find_file(path) is None:
                rep.error(where, "linked document '%s' not found" % path)


def check_pattern(rep, where, pattern):
    if not pattern.startswith("#"):
        if not pattern.strip():
            rep.warn(where, "empty answer pattern matches only an empty answer")
        return
    expr = pattern[1:].upper()
    if "KEYWORD(" in expr:
        for m in re.finditer(r"KEYWORD\(", expr):
            if expr.find(")", m.end()) < 0:
                rep.error(where, "KEYWORD( without closing parenthesis")
    # After the keyword rewrite every parenthesis must balance.
    rewritten = re.sub(r"KEYWORD\(([^)]*)\)", "(1)", expr)
    depth = 0
    for ch in re.sub(r'"[^"]*"', "", rewritten):
        depth += ch == "("
        depth -= ch == ")"
        if depth < 0:
            break
    if depth != 0:
        rep.error(where, "unbalanced parentheses in expression pattern")


def nonblank(answer):
    return answer not in ("", " ", "  ")


# ---------------------------------------------------------------- the exam
def check_exam(path):
    rep = Report(path)

    def no_dupes(pairs):
        keys = [k for k, _ in pairs]
        for k in set(keys):
            if keys.count(k) > 1:
                rep.error("", "duplicate JSON key '%s'" % k)
        return dict(pairs)

    try:
        with open(path, encoding="utf-8") as fh:
            doc = json.load(fh, object_pairs_hook=no_dupes)
    except (OSError, ValueError) as e:
        rep.error("", "not valid JSON: %s" % e)
        return rep.errors

    if doc.get("format") != "tesmora-exam/1":
        rep.error("", "format must be 'tesmora-exam/1'")
    info = doc.get("info", {})
    for key in ("Name", "PassingScore", "HEIOU", "EMITTSEST"):
        if key not in info:
            rep.error("info", "missing %s" % key)
    for key in ("PassingScore", "HEIOU", "EMITTSEST"):
        if key in info and not (isinstance(info[key], int) and 0 <= info[key] <= 32767):
            rep.error("info", "%s must be a whole number 0-32767" % key)
    for key in info:
        if key not in ("Name", "PassingScore", "HEIOU", "EMITTSEST") + tuple(OPTIONAL_INFO):
            rep.error("info", "unknown key %s" % key)
    for key in ["Name"] + OPTIONAL_INFO:
        if key in info and not isinstance(info[key], str):
            rep.error("info", "%s must be text" % key)
    if not 0 < info.get("PassingScore", 0) <= 1000:
        rep.error("info", "PassingScore is a score out of 1000")
    display = info.get("SubjectName", info.get("Name", ""))
    if len(display) <= 2:
        rep.error("info", "display name must be longer than 2 characters or the exam is not listed")

    columns = doc.get("questionColumns", [])
    for c in columns:
        if c not in QUESTION_COLUMNS:
            rep.error("questionColumns", "unknown column %s" % c)
    if [c for c in QUESTION_COLUMNS if c in columns] != columns:
        rep.error("questionColumns", "columns must be listed in the order Notes, Web, Bitmap")

    groups = {}
    for g in doc.get("groups", []):
        gid = g.get("GroupID")
        if not isinstance(gid, int) or gid in groups:
            rep.error("groups", "GroupID %r missing or repeated" % gid)
            continue
        if not isinstance(g.get("Name"), str) or not g["Name"].strip():
            rep.error("groups", "GroupID %d has no name" % gid)
        groups[gid] = g.get("Name", "")

    questions = doc.get("questions", [])
    qids = {}
    members = {gid: [] for gid in groups}
    for q in questions:
        qid = q.get("QID")
        where = "QID %s" % qid
        if not isinstance(qid, int) or not 0 < qid <= 32767:
            rep.error(where, "QID must be a whole number 1-32767")
            continue
        if qid in qids:
            rep.error(where, "QID repeated")
        qids[qid] = q
        allowed = {"QID", "QTypeID", "Question", "Answer0", "Answer1", "Answer2", "Answer3",
                   "Answer4", "CorrectAnswer", "Explanation", "Priority", "TimesAsked",
                   "TimesRight", "Groups"} | set(columns)
        for key in q:
            if key not in allowed:
                rep.error(where, "key %s is not allowed (column not in questionColumns?)" % key)
        qtype = q.get("QTypeID")
        if qtype not in range(1, 8):
            rep.error(where, "QTypeID must be 1-7")
            continue
        for key in ("Question", "Explanation"):
            if not isinstance(q.get(key), str) or not q[key].strip():
                rep.error(where, "%s missing" % key)
        answers = [q.get("Answer%d" % i, "") for i in range(5)]
        if not all(isinstance(a, str) for a in answers):
            rep.error(where, "answers must be text")
            continue
        correct = q.get("CorrectAnswer")
        if not isinstance(correct, int) or not -32768 <= correct <= 32767:
            rep.error(where, "CorrectAnswer must be a 16-bit whole number")
            continue
        if not isinstance(q.get("Priority"), int):
            rep.error(where, "Priority must be a whole number")
        for key in ("TimesAsked", "TimesRight"):
            if key in q and not isinstance(q[key], int):
                rep.error(where, "%s must be a whole number" % key)
        glist = q.get("Groups", [])
        if not glist:
            rep.error(where, "question belongs to no group")
        for gid in glist:
            if gid not in groups:
                rep.error(where, "unknown GroupID %s" % gid)
            else:
                members[gid].append(q)
        if len(set(glist)) != len(glist):
            rep.error(where, "a GroupID is listed twice")

        text = q.get("Question", "")
        expl = q.get("Explanation", "")
        if len(expl.strip()) <= 5:
            rep.warn(where, "explanation of 5 characters or fewer is not offered")
        for kind, _ in markup_elements(expl):
            if kind == "link":
                rep.warn(where, "links in explanations are shown as text; use the Web column")
        check_markup(rep, where + " explanation", expl, allow_links=False)

        if qtype in (1, 2):
            check_markup(rep, where + " question", text, allow_links=True)
            used = [i for i, a in enumerate(answers) if nonblank(a)]
            if len(used) < 2:
                rep.error(where, "a choice question needs at least two answers")
            for i in used:
                check_markup(rep, where + " Answer%d" % i, answers[i], allow_links=False)
                if len([1 for k, _ in markup_elements(answers[i]) if k == "pic"]) > 1:
                    rep.warn(where, "only the first picture of an answer is shown")
            bits = [i for i in range(16) if correct >> i & 1]
            if correct <= 0 or any(b not in used for b in bits):
                rep.error(where, "CorrectAnswer %d names an empty or missing answer" % correct)
            if qtype == 2 and len(bits) != 1:
                rep.error(where, "a single-answer question needs exactly one correct answer")
            if qtype == 1 and len(bits) < 2:
                rep.warn(where, "multiple-answer question with one correct answer")
            if qtype == 1 and "CHOOSE" not in text.upper():
                rep.warn(where, "multiple-answer question does not say how many to choose")
        elif qtype == 3:
            rel = local_path(text)
            if rel is None:
                rep.warn(where, "web simulation page outside the program folder")
            elif find_file(rel) is None:
                rep.error(where, "web simulation page '%s' not found" % rel)
            if any(answers):
                rep.warn(where, "answers of a web simulation are not used")
            if correct != 999:
                rep.warn(where, "web simulation CorrectAnswer is expected to be 999")
        elif qtype in (4, 5):
            check_markup(rep, where + " question", text, allow_links=True)
            if not answers[0].strip():
                rep.error(where, "Answer0 must hold the answer pattern")
            check_pattern(rep, where, answers[0])
            if qtype == 5 and not answers[2].strip():
                rep.error(where, "an essay needs a model answer in Answer2")
            if correct != 999:
                rep.warn(where, "fill-in/essay CorrectAnswer is expected to be 999")
        elif qtype == 6:
            check_markup(rep, where + " question", text, allow_links=True)
            pairs = [a for a in answers if ";" in a]
            used = [i for i, a in enumerate(answers) if a.strip()]
            if len(pairs) < 2:
                rep.error(where, "drag and drop needs at least two item;target pairs")
            if used != list(range(len(used))):
                rep.error(where, "drag-and-drop pairs must be the first answers, without gaps")
            for i in used:
                if ";" not in answers[i]:
                    rep.error(where, "Answer%d has no ';' between item and target" % i)
                    continue
                item, target = (s.strip() for s in answers[i].split(";", 1))
                if len(target) > 50:
                    rep.error(where, "target '%s' is longer than 50 characters" % target)
                check_picture(rep, where + " Answer%d item" % i, item)
                check_picture(rep, where + " Answer%d target" % i, target)
            items = [a.split(";", 1)[0].strip().upper() for a in pairs]
            if len(set(items)) != len(items):
                rep.error(where, "two rows share the same item")
            if correct != 0:
                rep.error(where, "drag-and-drop CorrectAnswer must be 0")
        elif qtype == 7:
            check_markup(rep, where + " question", text, allow_links=True)
            parts = answers[0].split(";")
            if len(parts) < 4 or answers[0].count(";") < 3:
                rep.error(where, "Answer0 must be 'picture;regions;correct region;'")
                continue
            picture, regions, region = (p.strip() for p in parts[:3])
            check_picture(rep, where, picture)
            rpath = find_file(regions)
            if rpath is None:
                rep.error(where, "region file '%s' not found" % regions)
            else:
                names = check_region_file(rep, rpath)
                if region.upper() not in names:
                    rep.error(where, "region '%s' is not defined in %s" % (region, regions))
            if correct != 0:
                rep.error(where, "hot-spot CorrectAnswer must be 0")

        if "Notes" in columns:
            note = q.get("Notes", " ")
            if not isinstance(note, str) or note == "":
                rep.error(where, "an empty note is stored as one blank ' '")
        if "Web" in columns:
            check_web(rep, where, q.get("Web", ""))
        if "Bitmap" in columns:
            ref = q.get("Bitmap", "")
            if len(ref) >= 2 and not ref.upper().startswith("SIM"):
                if find_file(ref + ".png") is None:
                    rep.error(where, "exhibit '%s.png' not found" % ref)
            if ref.lower().endswith(".png"):
                rep.error(where, "Bitmap names the picture without its extension")

    nonsim = [q for q in questions if q.get("QTypeID") != 3]
    if info.get("HEIOU", 0) > len(nonsim):
        rep.error("info", "HEIOU %d is above the %d non-simulation questions"
                  % (info["HEIOU"], len(nonsim)))
    for gid, qs in members.items():
        if not qs:
            rep.warn("groups", "group %d '%s' has no questions" % (gid, groups[gid]))
        elif all(q["QTypeID"] == 3 for q in qs):
            rep.warn("groups", "group %d holds only web simulations: a study session of it "
                               "finds nothing" % gid)

    check_naming(rep, groups)
    if "ExamDef" in info:
        check_examdef(rep, info, info["ExamDef"], members)
    if "Difficulty" in info:
        check_difficulty(rep, info["Difficulty"], nonsim)
    if "NewInfo" in info:
        check_newinfo(rep, info, info["NewInfo"], members, groups)
    for key in ("Name", "ExamDef", "Difficulty", "NewInfo"):
        if key in info:
            items, rest = param_items(info[key])
            if key != "Name" and rest.strip():
                rep.error("info", "%s has text outside {KEY=value} items: '%s'"
                          % (key, rest.strip()[:40]))
    if get_param(info.get("Name", ""), "CFA") not in (None, "Y", "N"):
        rep.error("info", "CFA flag must be Y or N")
    return rep.errors


def check_region_file(rep, rpath):
    names = set()
    with open(rpath, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            f = line.split()
            where = "%s line %d" % (os.path.basename(rpath), n)
            if f[0].lower() == "rect" and len(f) == 6 and all(x.isdigit() for x in f[2:]):
                pass
            elif f[0].lower() == "poly" and len(f) >= 5 and all(
                    re.fullmatch(r"\d+,\d+", x) for x in f[2:]):
                pass
            else:
                rep.error(where, "not a 'rect' or 'poly' region line")
                continue
            if f[1].upper() in names:
                rep.error(where, "region %s defined twice" % f[1])
            names.add(f[1].upper())
    return names


def check_web(rep, where, text):
    if not text:
        return
    count = get_int(text, "WebCount")
    if count is None or count < 1:
        rep.error(where, "Web text without a WebCount")
        return
    for n in range(1, count + 1):
        url = get_param(text, "WebURL%d" % n)
        cap = get_param(text, "WebCaption%d" % n)
        if not url or not cap:
            rep.error(where, "Web link %d lacks its URL or caption" % n)
            continue
        rel = local_path(url)
        if rel is not None and find_file(rel) is None:
            rep.error(where, "Web link '%s' points to a missing file" % url)
        elif rel is None and not re.match(r"(?i)^https?://", url):
            rep.warn(where, "Web link '%s' is neither %%LVTDIR%% nor http(s)" % url)


def kind_of(name):
    p = name.find("@")
    if p >= 0 and p + 2 < len(name):
        return 3
    if name.startswith("C - ") or name.startswith("E - "):
        return 2
    return 1


def check_naming(rep, groups):
    kinds = {kind_of(n) for n in groups.values()}
    if 3 in kinds:
        for gid, n in groups.items():
            if kind_of(n) == 3 and not n.startswith("@"):
                rep.error("groups", "'%s' must begin with '@' to be listed under its group" % n)
            if kind_of(n) == 3 and n.count("@") < 2:
                rep.error("groups", "'%s' lacks its second '@'" % n)
    if 2 in kinds and 3 not in kinds:
        for n in groups.values():
            if kind_of(n) == 1:
                rep.warn("groups", "'%s' is shown under neither Classroom nor Exam" % n)


def check_examdef(rep, info, text, members):
    count = get_int(text, "SectionCount")
    if not count or count < 1:
        rep.error("ExamDef", "SectionCount missing or not above 0")
        return
    total, seen = 0, {}
    for j in range(1, count + 1):
        sec = get_param(text, "Section%d" % j)
        m = re.fullmatch(r"\s*(\d+)\s*,\s*(\d+)\s*", sec or "")
        if not m:
            rep.error("ExamDef", "Section%d must be 'count,GroupID'" % j)
            continue
        n, gid = int(m.group(1)), int(m.group(2))
        total += n
        if gid not in members:
            rep.error("ExamDef", "Section%d names unknown GroupID %d" % (j, gid))
            continue
        qids = {q["QID"] for q in members[gid]}
        if len(qids) < n:
            rep.error("ExamDef", "Section%d asks %d questions of a group of %d" % (j, n, len(qids)))
        overlap = [qid for qid in qids if qid in seen and seen[qid] != gid]
        if overlap:
            rep.warn("ExamDef", "Section%d shares questions %s with another section: its draw may "
                                "run out and fall back to a random exam" % (j, overlap[:5]))
        for qid in qids:
            seen.setdefault(qid, gid)
    if total != info.get("HEIOU"):
        rep.warn("ExamDef", "sections give %d questions but HEIOU is %s" % (total, info.get("HEIOU")))


def check_difficulty(rep, text, nonsim):
    levels = get_int(text, "NumLevels")
    if not levels or levels < 2:
        rep.error("Difficulty", "NumLevels must be above 1 for the levels to be offered")
        return
    prios = {q.get("Priority") for q in nonsim}
    for i in range(1, levels + 1):
        name = get_param(text, "TEXT%d" % i)
        group = get_param(text, "NUMGROUP%d" % i)
        if not name or not group:
            rep.error("Difficulty", "level %d lacks TEXT%d or NUMGROUP%d" % (i, i, i))
            continue
        values = [v.strip() for v in group.split(",")]
        if not all(v.isdigit() for v in values):
            rep.error("Difficulty", "NUMGROUP%d must be whole numbers separated by ','" % i)
        elif not any(int(v) in prios for v in values):
            rep.error("Difficulty", "no question has a Priority of level %d (%s)" % (i, group))


def check_newinfo(rep, info, text, members, groups):
    for prefix in ("Lab", "Sim", "Menu3", "Menu4"):
        count = get_int(text, prefix + "Count")
        if count is None:
            continue
        for n in range(1, count + 1):
            cap = get_param(text, "%sCaption%d" % (prefix, n))
            url = get_param(text, "%sLink%d" % (prefix, n))
            if not cap or not url:
                rep.warn("NewInfo", "%s entry %d lacks caption or link and is skipped" % (prefix, n))
                continue
            rel = local_path(url)
            if rel is not None and find_file(rel) is None:
                rep.error("NewInfo", "%sLink%d '%s' points to a missing file" % (prefix, n, url))
    levels = get_int(text, "ADPTPDCNT")
    if levels is None or levels <= 0:
        return
    keys = ["ADPTSD", "ADPTSCCNT", "ADPTMAXQ", "ADPTNUMMIN", "ADPTPASS"]
    vals = {k: get_int(text, k) for k in keys}
    for k, v in vals.items():
        if v is None or v <= 0:
            rep.error("NewInfo", "%s missing or not above 0" % k)
            return
    if not 1 <= vals["ADPTSD"] <= levels:
        rep.error("NewInfo", "ADPTSD must be a level index 1-%d" % levels)
    if vals["ADPTSCCNT"] > 50 or levels > 50 or vals["ADPTMAXQ"] > 300:
        rep.error("NewInfo", "adaptive limits: at most 50 subcategories and levels, 300 questions")
    level_values = []
    for i in range(1, levels + 1):
        pt, df = get_int(text, "ADPTPT%d" % i), get_int(text, "ADPTDF%d" % i)
        if pt is None or df is None:
            rep.error("NewInfo", "ADPTPT%d or ADPTDF%d missing" % (i, i))
            return
        level_values.append(pt)
    per_sub = -(-vals["ADPTMAXQ"] // vals["ADPTSCCNT"])
    for i in range(1, vals["ADPTSCCNT"] + 1):
        gid = get_int(text, "ADPTSCID%d" % i)
        if gid not in members:
            rep.error("NewInfo", "ADPTSCID%d names unknown GroupID %s" % (i, gid))
            continue
        pool = [q for q in members[gid] if q["QTypeID"] != 3]
        if len(pool) < per_sub:
            rep.error("NewInfo", "subcategory %d has %d questions; an adaptive run can ask %d"
                      % (gid, len(pool), per_sub))
        for v in level_values:
            n = len([q for q in pool if q.get("Priority") == v])
            if n < min(per_sub, 3):
                rep.warn("NewInfo", "subcategory %d has only %d questions of level %d"
                         % (gid, n, v))


def main(argv):
    paths = argv[1:] or sorted(glob.glob(os.path.join(SAMPLES, "exams", "*.json")))
    errors = 0
    for p in paths:
        errors += check_exam(p)
    print("%d exam file(s) checked, %d error(s)" % (len(paths), errors))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
