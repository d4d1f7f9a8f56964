#!/usr/bin/python3
"""Regenerates the pictures, hot-spot region files and the icon of samples/content/.

Needs Debian's python3-pil and fonts-dejavu-core (install them on the machine that
regenerates; the build never runs this script, it copies the committed files).

    /usr/bin/python3 samples/tools/make_content.py [CONTENT_DIR]

Every picture is drawn from the same coordinates that the region files are written
from, so a hot-spot region always covers the thing it names.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont, PngImagePlugin

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "content")
FONTDIR = "/usr/share/fonts/truetype/dejavu/"

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (192, 192, 192)
DARK = (60, 60, 60)
BLUE = (32, 80, 160)
LIGHTBLUE = (214, 228, 248)
GREEN = (40, 130, 60)
LIGHTGREEN = (220, 242, 220)
RED = (190, 40, 40)
LIGHTRED = (250, 224, 224)
ORANGE = (230, 140, 30)
LIGHTORANGE = (252, 236, 210)
YELLOW = (255, 248, 200)
PURPLE = (110, 60, 150)
LIGHTPURPLE = (236, 226, 246)


def font(size, bold=False, mono=False):
    name = "DejaVuSansMono" if mono else "DejaVuSans"
    if bold:
        name += "-Bold"
    return ImageFont.truetype(FONTDIR + name + ".ttf", size)


def new(w, h, bg=WHITE):
    img = Image.new("RGB", (w, h), bg)
    return img, ImageDraw.Draw(img)


def save(img, name, title=None):
    # Palette PNGs keep the files small; the drawings use few colours. A title is the text the
    # picture shows: the program reads it to a screen reader.
    img = img.convert("P", palette=Image.ADAPTIVE, colors=64)
    info = None
    if title:
        info = PngImagePlugin.PngInfo()
        info.add_text("Title", title.replace("\n", " "))
    img.save(os.path.join(OUT, name), optimize=True, pnginfo=info)


def text_size(d, text, f):
    box = d.multiline_textbbox((0, 0), text, font=f, align="center")
    return box[2] - box[0], box[3] - box[1]


def ctext(d, box, text, f, fill=BLACK):
    """Centres (multi-line) text in box = (x0, y0, x1, y1)."""
    w, h = text_size(d, text, f)
    x = box[0] + (box[2] - box[0] - w) / 2
    y = box[1] + (box[3] - box[1] - h) / 2 - 1
    d.multiline_text((x, y), text, font=f, fill=fill, align="center")


def rbox(d, box, fill, outline=DARK, text=None, f=None, tfill=BLACK, radius=6, width=2):
    d.rounded_rectangle(box, radius=radius, fill=fill, outline=outline, width=width)
    if text:
        ctext(d, box, text, f or font(12), tfill)


def arrow(d, p1, p2, fill=DARK, width=2, head=9):
    d.line([p1, p2], fill=fill, width=width)
    ang = math.atan2(p2[1] - p1[1], p2[0] - p1[0])
    a1 = (p2[0] - head * math.cos(ang - 0.4), p2[1] - head * math.sin(ang - 0.4))
    a2 = (p2[0] - head * math.cos(ang + 0.4), p2[1] - head * math.sin(ang + 0.4))
    d.polygon([p2, a1, a2], fill=fill)


def cloud(d, cx, cy, w, h, fill=LIGHTBLUE, outline=BLUE):
    parts = [(-0.30, 0.05, 0.32), (0.0, -0.18, 0.36), (0.28, 0.0, 0.32), (0.05, 0.18, 0.34),
             (-0.2, 0.2, 0.26)]
    for dx, dy, r in parts:
        rx, ry = r * w, r * h * 1.4
        d.ellipse((cx + dx * w - rx, cy + dy * h - ry, cx + dx * w + rx, cy + dy * h + ry),
                  fill=fill, outline=outline, width=2)
    for dx, dy, r in parts:
        rx, ry = r * w - 2, r * h * 1.4 - 2
        d.ellipse((cx + dx * w - rx, cy + dy * h - ry, cx + dx * w + rx, cy + dy * h + ry),
                  fill=fill)


def pc(d, x, y, label, f=None):
    """A small workstation icon whose top-left corner is (x, y); 44 x 50 pixels."""
    d.rectangle((x + 4, y, x + 40, y + 26), fill=LIGHTBLUE, outline=DARK, width=2)
    d.rectangle((x + 18, y + 26, x + 26, y + 32), fill=DARK)
    d.rectangle((x + 8, y + 32, x + 36, y + 35), fill=DARK)
    ctext(d, (x - 10, y + 36, x + 54, y + 50), label, f or font(10))


def rgn(name, lines, header):
    with open(os.path.join(OUT, name), "w", newline="\n") as fh:
        fh.write("# " + header + "\n")
        fh.write("# One region a line: rect NAME x y width height  or  poly NAME x1,y1 x2,y2 ...\n")
        fh.write("# Coordinates are pixels of the picture, (0,0) at its top left corner.\n")
        for line in lines:
            fh.write(line + "\n")


# ---------------------------------------------------------------- program pictures
def program_pictures():
    img, d = new(160, 60, LIGHTRED)
    d.rectangle((0, 0, 159, 59), outline=RED, width=2)
    d.ellipse((10, 14, 42, 46), fill=RED)
    d.line((19, 23, 33, 37), fill=WHITE, width=4)
    d.line((33, 23, 19, 37), fill=WHITE, width=4)
    ctext(d, (46, 8, 156, 52), "Picture\nnot found", font(13, True), RED)
    save(img, "error.png")

    for name, bg in (("MiddleImageW.png", WHITE), ("MiddleImageG.png", GREY)):
        img, d = new(120, 40, bg)
        for x in range(2, 118, 8):
            d.line((x, 2, x + 4, 2), fill=DARK)
            d.line((x, 37, x + 4, 37), fill=DARK)
        for y in range(2, 38, 8):
            d.line((2, y, 2, y + 4), fill=DARK)
            d.line((117, y, 117, y + 4), fill=DARK)
        ctext(d, (0, 0, 120, 40), "drop here", font(11), DARK)
        save(img, name)

    # About-window picture: 353 x 156 pixels, the size of its picture control.
    img, d = new(353, 156, (18, 40, 90))
    for i in range(156):
        c = (18 + i // 6, 40 + i // 4, 90 + i // 3)
        d.line((0, i, 353, i), fill=c)
    badge(d, 22, 28, 100)
    d.text((140, 34), "Tesmora", font=font(36, True), fill=WHITE)
    d.text((142, 84), "practice-test engine", font=font(15), fill=(210, 225, 255))
    d.text((142, 108), "study  \u00b7  exam  \u00b7  adaptive  \u00b7  review", font=font(11),
           fill=(180, 200, 240))
    save(img, "a16.png")

    # Main-window logo: 125 x 113 pixels (its image box is 1875 x 1695 twips).
    img, d = new(125, 113, GREY)
    badge(d, 20, 4, 84)
    ctext(d, (0, 92, 125, 112), "Tesmora", font(14, True), (18, 40, 90))
    save(img, "m16.png")

    ico = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    badge(ImageDraw.Draw(ico), 0, 0, 48)
    # Classic BMP entries: every ICO reader understands them, PNG entries not all.
    ico.save(os.path.join(OUT, "di.ico"), sizes=[(16, 16), (32, 32), (48, 48)],
             bitmap_format="bmp")


def badge(d, x, y, s):
    """The program's mark: a blue sheet with a green check mark, s pixels square."""
    d.rounded_rectangle((x, y, x + s - 1, y + s - 1), radius=s // 6, fill=(40, 90, 180),
                        outline=WHITE, width=max(1, s // 24))
    for i in range(3):
        yy = y + s * (0.22 + 0.16 * i)
        d.line((x + s * 0.18, yy, x + s * 0.55, yy), fill=(200, 215, 245), width=max(1, s // 20))
    d.line([(x + s * 0.42, y + s * 0.66), (x + s * 0.58, y + s * 0.82), (x + s * 0.86, y + s * 0.40)],
           fill=(90, 220, 110), width=max(2, s // 9), joint="curve")


# ---------------------------------------------------------------- drag-and-drop tiles
def item_tile(name, text, fill=LIGHTBLUE, outline=BLUE):
    # Items are as wide as the empty slot (120 px), so a dropped item fits the slot.
    img, d = new(120, 40)
    size = 14
    while size > 9 and text_size(d, text, font(size, True))[0] > 110:
        size -= 1  # a long name takes a smaller type rather than running past the edges
    rbox(d, (1, 1, 118, 38), fill, outline, text, font(size, True), BLACK)
    save(img, name, text)


def target_tile(name, text):
    img, d = new(240, 40)
    rbox(d, (1, 1, 238, 38), YELLOW, ORANGE, text, font(12), BLACK, radius=3)
    save(img, name, text)


def dnd_tiles():
    for n, t in (("dd_http.png", "HTTP"), ("dd_tcp.png", "TCP"), ("dd_ip.png", "IP"),
                 ("dd_ethernet.png", "Ethernet")):
        item_tile(n, t)
    for n, t in (("dd_l7.png", "Application layer (7)"), ("dd_l4.png", "Transport layer (4)"),
                 ("dd_l3.png", "Network layer (3)"), ("dd_l2.png", "Data link layer (2)")):
        target_tile(n, t)
    for n, t in (("dd_p22.png", "TCP 22"), ("dd_p53.png", "UDP 53"), ("dd_p443.png", "TCP 443"),
                 ("dd_p25.png", "TCP 25"), ("dd_p3389.png", "TCP 3389")):
        item_tile(n, t, LIGHTGREEN, GREEN)
    for n, t in (("dd_ssh.png", "SSH - encrypted remote shell"),
                 ("dd_dns.png", "DNS - name resolution queries"),
                 ("dd_https.png", "HTTPS - web over TLS"),
                 ("dd_smtp.png", "SMTP - mail transfer between servers"),
                 ("dd_rdp.png", "RDP - remote graphical desktop")):
        target_tile(n, t)
    for n, t in (("dd_chmod.png", "chmod"), ("dd_chown.png", "chown"), ("dd_ps.png", "ps"),
                 ("dd_df.png", "df"), ("dd_grep.png", "grep")):
        item_tile(n, t, LIGHTPURPLE, PURPLE)
    for n, t in (("dd_t_perms.png", "Change permission bits"),
                 ("dd_t_owner.png", "Change owner and group"),
                 ("dd_t_procs.png", "List running processes"),
                 ("dd_t_disk.png", "Show filesystem space usage"),
                 ("dd_t_search.png", "Print lines matching a pattern")):
        target_tile(n, t)
    for n, t in (("dd_phishing.png", "Phishing"), ("dd_sqli.png", "SQL injection"),
                 ("dd_ddos.png", "DDoS"), ("dd_mitm.png", "On-path (MITM)")):
        item_tile(n, t, LIGHTRED, RED)
    for n, t in (("dd_t_phish.png", "Fake e-mail lures user to a\nlook-alike login page"),
                 ("dd_t_sqli.png", "Input field alters a database\nquery's logic"),
                 ("dd_t_ddos.png", "Many hosts flood a service\nuntil it is unavailable"),
                 ("dd_t_mitm.png", "Attacker relays and reads\ntraffic between two parties")):
        target_tile(n, t)
    for n, t in (("dd_1nf.png", "1NF"), ("dd_2nf.png", "2NF"), ("dd_3nf.png", "3NF")):
        item_tile(n, t, LIGHTORANGE, ORANGE)
    for n, t in (("dd_t_1nf.png", "Atomic values, no repeating\ngroups"),
                 ("dd_t_2nf.png", "No partial dependency on part\nof a composite key"),
                 ("dd_t_3nf.png", "No transitive dependency\nbetween non-key columns")):
        target_tile(n, t)
    for n, t in (("dd_iaas.png", "IaaS"), ("dd_paas.png", "PaaS"), ("dd_saas.png", "SaaS")):
        item_tile(n, t, LIGHTBLUE, BLUE)
    for n, t in (("dd_t_iaas.png", "Rent virtual machines; you\npatch the operating system"),
                 ("dd_t_paas.png", "Deploy your code; provider\nruns OS and runtime"),
                 ("dd_t_saas.png", "Use a finished application\nthrough a browser")):
        target_tile(n, t)


# ---------------------------------------------------------------- networking
def networking():
    # OSI and TCP/IP models side by side.
    img, d = new(470, 330)
    d.text((12, 6), "OSI model", font=font(14, True), fill=BLUE)
    d.text((300, 6), "TCP/IP model", font=font(14, True), fill=GREEN)
    layers = [("7  Application", "HTTP, DNS, SMTP"), ("6  Presentation", "TLS, JPEG, ASCII"),
              ("5  Session", "RPC, NetBIOS"), ("4  Transport", "TCP, UDP"),
              ("3  Network", "IP, ICMP, OSPF"), ("2  Data link", "Ethernet, 802.11, ARP"),
              ("1  Physical", "cables, signals, hubs")]
    for i, (name, ex) in enumerate(layers):
        y = 30 + i * 42
        rbox(d, (10, y, 150, y + 36), LIGHTBLUE, BLUE, radius=4)
        d.text((18, y + 10), name, font=font(12, True), fill=BLACK)
        d.text((158, y + 11), ex, font=font(11), fill=DARK)
    tcpip = [("Application", 0, 3), ("Transport", 3, 4), ("Internet", 4, 5),
             ("Network access", 5, 7)]
    for name, a, b in tcpip:
        rbox(d, (300, 30 + a * 42, 460, 30 + b * 42 - 6), LIGHTGREEN, GREEN, name, font(12, True),
             radius=4)
    save(img, "net_osi.png")

    # TCP three-way handshake.
    img, d = new(440, 250)
    ctext(d, (20, 6, 140, 30), "Client", font(14, True), BLUE)
    ctext(d, (300, 6, 420, 30), "Server", font(14, True), GREEN)
    d.line((80, 34, 80, 240), fill=BLUE, width=3)
    d.line((360, 34, 360, 240), fill=GREEN, width=3)
    steps = [("SYN  seq=x", 80, 360, 50), ("SYN-ACK  seq=y, ack=x+1", 360, 80, 110),
             ("ACK  ack=y+1", 80, 360, 170)]
    for label, x1, x2, y in steps:
        arrow(d, (x1, y), (x2, y + 40), DARK, 2, 11)
        tw, th = text_size(d, label, font(12, True))
        d.rectangle((220 - tw / 2 - 3, y + 2, 220 + tw / 2 + 3, y + th + 8), fill=WHITE)
        d.text((220 - tw / 2, y + 2), label, font=font(12, True), fill=BLACK)
    d.text((96, 224), "connection ESTABLISHED - data can flow", font=font(11), fill=DARK)
    save(img, "net_handshake.png")

    # Subnet table.
    img, d = new(460, 262)
    cols = [("Prefix", 10), ("Subnet mask", 80), ("Addresses", 230), ("Usable hosts", 335)]
    d.rectangle((6, 6, 454, 32), fill=BLUE)
    for t, x in cols:
        d.text((x + 4, 11), t, font=font(13, True), fill=WHITE)
    rows = [("/24", "255.255.255.0", 256), ("/25", "255.255.255.128", 128),
            ("/26", "255.255.255.192", 64), ("/27", "255.255.255.224", 32),
            ("/28", "255.255.255.240", 16), ("/29", "255.255.255.248", 8),
            ("/30", "255.255.255.252", 4)]
    for i, (p, m, a) in enumerate(rows):
        y = 34 + i * 32
        d.rectangle((6, y, 454, y + 30), fill=LIGHTBLUE if i % 2 else WHITE)
        for t, (_, x) in zip((p, m, str(a), str(a - 2)), cols):
            d.text((x + 4, y + 7), t, font=font(13, mono=True), fill=BLACK)
    d.rectangle((6, 6, 454, 258), outline=DARK, width=2)
    save(img, "net_subnet_table.png")

    # Exhibit: a routed network with a switch and a hub; PC4 has a wrong gateway.
    img, d = new(540, 330)
    rbox(d, (225, 18, 315, 62), LIGHTORANGE, ORANGE, "R1", font(16, True))
    d.text((120, 20), "G0/0\n192.168.1.1/24", font=font(11), fill=DARK)
    d.text((325, 20), "G0/1\n192.168.2.1/24", font=font(11), fill=DARK)
    rbox(d, (60, 120, 200, 160), LIGHTBLUE, BLUE, "SW1 (switch)", font(13, True))
    rbox(d, (340, 120, 480, 160), LIGHTPURPLE, PURPLE, "HUB1 (hub)", font(13, True))
    d.line((240, 62, 130, 120), fill=DARK, width=3)
    d.line((300, 62, 410, 120), fill=DARK, width=3)
    for i, (lbl, ip) in enumerate((("PC1", ".1.10"), ("PC2", ".1.11"), ("PC3", ".1.12"))):
        x = 20 + i * 70
        d.line((130, 160, x + 22, 210), fill=DARK, width=2)
        pc(d, x, 210, lbl)
        d.text((x - 4, 262), "192.168" + ip, font=font(9), fill=DARK)
    for i, (lbl, ip) in enumerate((("PC4", ".2.20"), ("PC5", ".2.21"), ("PC6", ".2.22"))):
        x = 320 + i * 70
        d.line((410, 160, x + 22, 210), fill=DARK, width=2)
        pc(d, x, 210, lbl)
        d.text((x - 4, 262), "192.168" + ip, font=font(9), fill=DARK)
    rbox(d, (300, 282, 530, 324), YELLOW, ORANGE, radius=3)
    d.text((308, 286), "PC4 settings: IP 192.168.2.20/24\nDefault gateway 192.168.1.1",
           font=font(11, mono=True), fill=BLACK)
    d.text((10, 300), "All PCs use mask 255.255.255.0", font=font(11), fill=DARK)
    save(img, "net_topology.png")

    # Topologies for answer pictures.
    for name in ("star", "bus", "ring", "mesh"):
        img, d = new(150, 110)
        pts = []
        if name == "star":
            rbox(d, (60, 40, 90, 70), LIGHTORANGE, ORANGE, radius=3)
            pts = [(20, 15), (130, 15), (20, 95), (130, 95), (75, 8)]
            for p in pts:
                d.line(((75, 55), p), fill=DARK, width=2)
        elif name == "bus":
            d.line((8, 55, 142, 55), fill=DARK, width=4)
            pts = [(25, 20), (75, 20), (125, 20), (50, 90), (100, 90)]
            for p in pts:
                d.line((p, (p[0], 55)), fill=DARK, width=2)
        elif name == "ring":
            pts = [(75 + 52 * math.cos(a), 55 + 40 * math.sin(a))
                   for a in [i * 2 * math.pi / 6 for i in range(6)]]
            d.line(pts + [pts[0]], fill=DARK, width=2)
        else:
            pts = [(75 + 52 * math.cos(a), 55 + 40 * math.sin(a))
                   for a in [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)]]
            for i, p in enumerate(pts):
                for q in pts[i + 1:]:
                    d.line((p, q), fill=DARK, width=2)
        for p in pts:
            d.ellipse((p[0] - 9, p[1] - 9, p[0] + 9, p[1] + 9), fill=LIGHTBLUE, outline=BLUE,
                      width=2)
        d.rectangle((0, 0, 149, 109), outline=GREY)
        save(img, "topo_" + name + ".png")

    # Hot-spot diagram of a small company network. Regions are named by their labels in the
    # picture (a blank written as "-"), never by what they are: the name shows on a click.
    img, d = new(540, 320)
    regions = []
    cloud(d, 70, 70, 110, 60)
    ctext(d, (20, 55, 120, 85), "Internet", font(14, True), BLUE)
    regions.append("rect Internet 12 25 118 90")
    rbox(d, (180, 45, 280, 95), LIGHTRED, RED, "", radius=4)
    for yy in (58, 70, 82):
        d.line((186, yy, 274, yy), fill=RED, width=1)
    ctext(d, (180, 96, 280, 112), "device A", font(11), DARK)
    regions.append("rect device-A 180 45 100 67")
    d.line((130, 70, 180, 70), fill=DARK, width=3)
    # DMZ with a web server.
    d.rectangle((165, 170, 295, 300), outline=ORANGE, width=2)
    d.text((238, 284), "segment B", font=font(10), fill=ORANGE)
    d.rectangle((205, 200, 255, 270), fill=LIGHTORANGE, outline=DARK, width=2)
    for yy in (212, 226, 240):
        d.line((212, yy, 248, yy), fill=DARK)
    ctext(d, (170, 270, 250, 286), "server B1", font(11), DARK)
    d.line((230, 112, 230, 200), fill=DARK, width=3)
    regions.append("rect segment-B 165 170 131 131")
    # Router.
    d.ellipse((330, 45, 400, 95), fill=LIGHTORANGE, outline=ORANGE, width=2)
    arrow(d, (345, 62), (385, 62), DARK, 2, 7)
    arrow(d, (385, 78), (345, 78), DARK, 2, 7)
    ctext(d, (320, 96, 410, 112), "device C", font(11), DARK)
    regions.append("rect device-C 320 45 90 67")
    d.line((280, 70, 330, 70), fill=DARK, width=3)
    # Switch.
    rbox(d, (430, 55, 530, 85), LIGHTBLUE, BLUE, "", radius=3)
    for xx in range(440, 526, 12):
        d.rectangle((xx, 66, xx + 7, 74), fill=BLUE)
    ctext(d, (430, 86, 530, 102), "device D", font(11), DARK)
    regions.append("rect device-D 430 55 100 47")
    d.line((400, 70, 430, 70), fill=DARK, width=3)
    # Hosts behind the switch.
    d.line((450, 102, 340, 170), fill=DARK, width=2)
    pc(d, 318, 170, "PC 1")
    regions.append("rect PC-1 308 170 64 50")
    d.line((470, 102, 420, 170), fill=DARK, width=2)
    d.rectangle((400, 170, 440, 225), fill=LIGHTGREEN, outline=DARK, width=2)
    for yy in (180, 192, 204):
        d.line((406, yy, 434, yy), fill=DARK)
    ctext(d, (390, 226, 450, 242), "server E", font(11), DARK)
    regions.append("rect server-E 390 170 60 72")
    d.line((500, 102, 490, 185), fill=DARK, width=2)
    d.rectangle((472, 185, 508, 205), fill=LIGHTPURPLE, outline=DARK, width=2)
    for r in (10, 18, 26):
        d.arc((490 - r, 180 - r, 490 + r, 180 + r), 220, 320, fill=PURPLE, width=2)
    ctext(d, (460, 207, 520, 223), "device F", font(11), DARK)
    d.rectangle((478, 255, 510, 272), fill=LIGHTBLUE, outline=DARK)
    d.polygon([(472, 272), (516, 272), (520, 279), (468, 279)], fill=DARK)
    ctext(d, (460, 282, 530, 298), "laptop", font(10), DARK)
    regions.append("rect device-F 460 150 70 75")
    regions.append("rect laptop 462 250 70 50")
    save(img, "netdiagram.png")
    rgn("netdiagram.rgn", regions, "Regions of netdiagram.png (hot-spot questions of the networking exam)")


# ---------------------------------------------------------------- Linux
def linux():
    # ls -l line with clickable fields.
    # Each field's region is named by the text it shows, so that the name shown under the
    # picture on a click tells nothing the picture does not.
    fields = [("d", "d"), ("rwx", "rwx"), ("r-x", "r-x"), ("---", "---"),
              (None, " "), ("2", "2"), (None, " "), ("alice", "alice"), (None, " "),
              ("devops", "devops"), (None, " "), ("4096", "4096"), (None, " "),
              ("deploy", "deploy")]
    f = font(22, mono=True)
    cw = f.getlength("M")
    total = sum(len(t) for _, t in fields)
    w = int(total * cw + 40)
    img, d = new(w, 110, (24, 24, 24))
    d.text((12, 10), "$ ls -ld deploy", font=font(14, mono=True), fill=(150, 220, 150))
    x = 20
    regions = []
    shades = [(40, 40, 60), (40, 56, 40)]
    k = 0
    for name, t in fields:
        tw = len(t) * cw
        if name:
            x0, x1 = int(round(x)), int(round(x + tw)) - 1
            d.rectangle((x0, 44, x1, 80), fill=shades[k % 2])
            k += 1
            regions.append("rect %s %d %d %d %d" % (name, x0, 44, x1 - x0 + 1, 37))
        d.text((x, 48), t, font=f, fill=WHITE)
        x += tw
    d.text((12, 88), "Click a field of the listing.", font=font(11), fill=(170, 170, 170))
    save(img, "lnx_perms.png")
    rgn("lnx_perms.rgn", regions, "Regions of lnx_perms.png (hot-spot questions of the Linux exam)")

    # Filesystem hierarchy.
    img, d = new(470, 300)
    d.text((14, 10), "/", font=font(18, True), fill=BLUE)
    dirs = [("/bin, /usr/bin", "user commands"), ("/sbin, /usr/sbin", "system administration commands"),
            ("/etc", "host-specific configuration files"), ("/home", "users' home directories"),
            ("/root", "home directory of root"), ("/var/log", "log files (variable data)"),
            ("/tmp", "temporary files, cleared at boot"), ("/dev", "device files"),
            ("/proc", "virtual files: kernel and process state"),
            ("/boot", "kernel and boot loader files")]
    d.line((22, 36, 22, 36 + 26 * (len(dirs) - 1) + 12), fill=DARK, width=2)
    for i, (n, desc) in enumerate(dirs):
        y = 36 + 26 * i
        d.line((22, y + 12, 40, y + 12), fill=DARK, width=2)
        d.text((46, y + 3), n, font=font(13, True, mono=True), fill=BLUE)
        d.text((200, y + 4), desc, font=font(12), fill=BLACK)
    save(img, "lnx_fhs.png")

    # Exhibit: df -h output, /var full.
    lines = ["$ df -h",
             "Filesystem      Size  Used Avail Use% Mounted on",
             "/dev/sda2        30G   12G   17G  42% /",
             "/dev/sda1       974M  210M  697M  24% /boot",
             "/dev/sdb1        20G   20G     0 100% /var",
             "/dev/sdc1       200G   61G  129G  33% /home",
             "tmpfs           3.9G  4.0K  3.9G   1% /tmp"]
    img, d = new(470, 170, (24, 24, 24))
    for i, t in enumerate(lines):
        d.text((12, 10 + i * 21), t, font=font(13, mono=True),
               fill=(150, 220, 150) if i == 0 else WHITE)
    save(img, "lnx_df.png")

    # A pipeline.
    img, d = new(520, 120)
    stages = [("cat access.log", "all lines"), ("grep ' 404 '", "only 404 lines"),
              ("wc -l", "a count")]
    for i, (cmd, out) in enumerate(stages):
        x = 10 + i * 175
        rbox(d, (x, 20, x + 140, 60), LIGHTBLUE, BLUE, cmd, font(12, True, mono=True))
        ctext(d, (x, 64, x + 140, 82), out, font(11), DARK)
        if i < 2:
            arrow(d, (x + 142, 40), (x + 172, 40), DARK, 3, 9)
            ctext(d, (x + 140, 2, x + 176, 20), "|", font(14, True), RED)
    ctext(d, (0, 92, 520, 114), "stdout of each command becomes stdin of the next",
          font(12), DARK)
    save(img, "lnx_pipe.png")


# ---------------------------------------------------------------- security
def security():
    img, d = new(380, 300)
    pts = [(190, 62), (70, 228), (310, 228)]
    d.polygon(pts, fill=LIGHTBLUE)
    d.line(pts + [pts[0]], fill=BLUE, width=3)
    ctext(d, (90, 4, 290, 24), "Confidentiality", font(14, True), BLUE)
    ctext(d, (90, 24, 290, 56), "only authorised people read it\n(encryption, access control)",
          font(10), DARK)
    ctext(d, (0, 234, 150, 254), "Integrity", font(14, True), GREEN)
    ctext(d, (0, 254, 150, 294), "unaltered and genuine\n(hashes, signatures)", font(10), DARK)
    ctext(d, (230, 234, 380, 254), "Availability", font(14, True), RED)
    ctext(d, (230, 254, 380, 294), "there when needed\n(backups, redundancy)", font(10), DARK)
    ctext(d, (130, 150, 250, 200), "CIA\ntriad", font(16, True), BLUE)
    save(img, "sec_cia.png")

    img, d = new(540, 200)
    rbox(d, (10, 60, 110, 120), LIGHTBLUE, BLUE, "Alice\n(sender)", font(13, True))
    rbox(d, (430, 60, 530, 120), LIGHTGREEN, GREEN, "Bob\n(receiver)", font(13, True))
    rbox(d, (150, 20, 260, 60), YELLOW, ORANGE, "encrypt with\nBob's PUBLIC key", font(10))
    rbox(d, (290, 20, 400, 60), YELLOW, ORANGE, "decrypt with\nBob's PRIVATE key", font(10))
    arrow(d, (110, 90), (430, 90), DARK, 3, 11)
    ctext(d, (150, 95, 400, 115), "ciphertext crosses the network", font(11), DARK)
    d.line((205, 60, 205, 88), fill=ORANGE, width=2)
    d.line((345, 60, 345, 88), fill=ORANGE, width=2)
    ctext(d, (10, 140, 530, 195), "Anyone may hold the public key; only Bob holds the private key.\n"
          "Signing works the other way round: sign with your private key,\n"
          "others verify with your public key.", font(12), BLACK)
    save(img, "sec_asym.png")


# ---------------------------------------------------------------- databases
def table(d, x, y, title, cols, widths, rows, hdr=BLUE):
    tw = sum(widths)
    d.text((x, y), title, font=font(13, True), fill=hdr)
    y += 20
    d.rectangle((x, y, x + tw, y + 22), fill=hdr)
    cx = x
    for c, w in zip(cols, widths):
        d.text((cx + 4, y + 4), c, font=font(11, True), fill=WHITE)
        cx += w
    for i, r in enumerate(rows):
        yy = y + 22 + i * 21
        d.rectangle((x, yy, x + tw, yy + 21), fill=LIGHTBLUE if i % 2 else WHITE)
        cx = x
        for v, w in zip(r, widths):
            d.text((cx + 4, yy + 4), str(v), font=font(11, mono=True), fill=BLACK)
            cx += w
    d.rectangle((x, y, x + tw, y + 22 + 21 * len(rows)), outline=DARK, width=1)


def databases():
    img, d = new(540, 190)
    table(d, 8, 6, "Customers", ["CustomerID", "Name", "City"], [82, 70, 84],
          [(1, "Ana", "Lisbon"), (2, "Ben", "Oslo"), (3, "Chen", "Lisbon"), (4, "Dara", "Cork")])
    table(d, 262, 6, "Orders", ["OrderID", "CustomerID", "Amount"], [70, 86, 70],
          [(101, 1, "40.00"), (102, 1, "25.00"), (103, 2, "60.00"), (104, 3, "15.00"),
           (105, 3, "35.00"), (106, 3, "10.00")], GREEN)
    save(img, "db_tables.png")

    img, d = new(500, 160)
    for i, (name, fill_l, fill_mid, fill_r) in enumerate(
            (("INNER JOIN", False, True, False), ("LEFT JOIN", True, True, False),
             ("FULL OUTER JOIN", True, True, True))):
        ox = 20 + i * 165
        a = (ox, 30, ox + 80, 110)
        b = (ox + 45, 30, ox + 125, 110)
        mask_l = Image.new("L", (500, 160), 0)
        ImageDraw.Draw(mask_l).ellipse(a, fill=255)
        mask_r = Image.new("L", (500, 160), 0)
        ImageDraw.Draw(mask_r).ellipse(b, fill=255)
        from PIL import ImageChops
        mid = ImageChops.multiply(mask_l, mask_r)
        only_l = ImageChops.subtract(mask_l, mask_r)
        only_r = ImageChops.subtract(mask_r, mask_l)
        for m, on in ((only_l, fill_l), (mid, fill_mid), (only_r, fill_r)):
            if on:
                img.paste((120, 170, 230), (0, 0), m)
        d.ellipse(a, outline=DARK, width=2)
        d.ellipse(b, outline=DARK, width=2)
        d.text((ox + 12, 62), "A", font=font(14, True), fill=BLACK)
        d.text((ox + 100, 62), "B", font=font(14, True), fill=BLACK)
        ctext(d, (ox - 10, 118, ox + 135, 140), name, font(12, True), BLACK)
    ctext(d, (0, 2, 500, 24), "Shaded rows are returned by  A ... JOIN B", font(12), DARK)
    save(img, "db_joins.png")

    img, d = new(470, 170)
    for x, title, cols in ((20, "Customer", ["CustomerID  PK", "Name", "City"]),
                           (280, "Order", ["OrderID  PK", "CustomerID  FK", "Amount", "OrderDate"])):
        d.rectangle((x, 20, x + 170, 44), fill=BLUE)
        ctext(d, (x, 20, x + 170, 44), title, font(13, True), WHITE)
        d.rectangle((x, 44, x + 170, 44 + 22 * len(cols)), fill=WHITE, outline=DARK, width=2)
        for i, c in enumerate(cols):
            d.text((x + 8, 48 + 22 * i), c, font=font(12), fill=BLACK)
    d.line((190, 60, 280, 60), fill=DARK, width=2)
    d.line((202, 50, 202, 70), fill=DARK, width=2)        # "one" bar
    d.line((268, 60, 280, 50), fill=DARK, width=2)        # crow's foot
    d.line((268, 60, 280, 70), fill=DARK, width=2)
    d.text((196, 30), "1", font=font(12, True), fill=DARK)
    d.text((262, 30), "N", font=font(12, True), fill=DARK)
    ctext(d, (0, 140, 470, 165), "one customer places many orders", font(12), DARK)
    save(img, "db_erd.png")


# ---------------------------------------------------------------- cloud
def cloud_pictures():
    img, d = new(500, 330)
    models = ["On-premises", "IaaS", "PaaS", "SaaS"]
    layers = ["Applications", "Data", "Runtime", "Operating system", "Virtualization", "Servers",
              "Storage", "Networking"]
    # Number of layers, from the top, that the customer manages in each model.
    customer = [8, 4, 2, 0]
    x0, y0, cw, rh = 10, 36, 120, 30
    for i, m in enumerate(models):
        ctext(d, (x0 + i * cw, 8, x0 + (i + 1) * cw - 6, 32), m, font(13, True), BLACK)
        for j, layer in enumerate(layers):
            box = (x0 + i * cw, y0 + j * rh, x0 + (i + 1) * cw - 6, y0 + (j + 1) * rh - 4)
            mine = j < customer[i]
            rbox(d, box, LIGHTORANGE if mine else LIGHTBLUE, ORANGE if mine else BLUE, layer,
                 font(10), radius=3, width=1)
    d.rectangle((20, 290, 36, 304), fill=LIGHTORANGE, outline=ORANGE)
    d.text((42, 290), "managed by you (the customer)", font=font(11), fill=BLACK)
    d.rectangle((270, 290, 286, 304), fill=LIGHTBLUE, outline=BLUE)
    d.text((292, 290), "managed by the provider", font=font(11), fill=BLACK)
    save(img, "cld_shared.png")

    img, d = new(500, 190)
    ctext(d, (0, 4, 500, 24), "Scaling out versus scaling up", font(13, True), BLACK)
    rbox(d, (20, 40, 90, 90), LIGHTBLUE, BLUE, "VM", font(12, True))
    arrow(d, (95, 65), (140, 65))
    rbox(d, (145, 30, 235, 100), LIGHTBLUE, BLUE, "bigger\nVM", font(12, True))
    ctext(d, (10, 110, 245, 150), "vertical: more CPU/RAM\nfor one machine", font(11), DARK)
    rbox(d, (270, 40, 320, 90), LIGHTGREEN, GREEN, "VM", font(11, True))
    arrow(d, (325, 65), (355, 65))
    for i in range(3):
        rbox(d, (360 + i * 45, 40, 400 + i * 45, 90), LIGHTGREEN, GREEN, "VM", font(11, True))
    ctext(d, (260, 110, 500, 150), "horizontal: more machines\nbehind a load balancer", font(11), DARK)
    save(img, "cld_scaling.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    program_pictures()
    dnd_tiles()
    networking()
    linux()
    security()
    databases()
    cloud_pictures()
    print("content written to", os.path.abspath(OUT))
