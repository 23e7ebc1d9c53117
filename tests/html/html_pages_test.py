"""Every HTML page of both programs parsed by a strict HTML5 parser: self-contained (no
address, no script, no file of its own to fetch), a title and a language, a <title> and a
<desc> in every chart and a table beside it, and every figure of its tables the text of the
same command's CSV ("$" before money, "%" after a percent, as the screens show them).

usage: html_pages_test.py FUNDBOOK FINPLAN SAMPLES_DIR"""

import os
import sys
import tempfile

import html5lib

from html_pages import LARGEST_PAGE, make_pages

FORBIDDEN = ("http:", "https:", "src=", "<script")


def csv_text(shown):
    """A figure's text as the CSV has it."""
    if shown.startswith("-$"):
        shown = "-" + shown[2:]
    elif shown.startswith("$"):
        shown = shown[1:]
    if shown.endswith("%"):
        shown = shown[:-1]
    return shown


def local(element):
    """The element's name without the namespace the parser gives SVG elements."""
    return element.tag.rsplit("}", 1)[-1] if isinstance(element.tag, str) else ""


def cell_text(element):
    return "".join(element.itertext())


def check_tables(page, document, faults):
    csv_kinds = {r["row"] for r in page.csv_rows}
    for table in document.iter("table"):
        caption = table.find("caption")
        caption = cell_text(caption) if caption is not None else ""
        # Rows of a table the CSV does not hold (the amounts paid in each year) are checked apart.
        rows = [row for row in table.iter("tr") if row.get("data-row") in csv_kinds]
        kinds = {row.get("data-row") for row in rows}
        at = 0
        matched = []
        for row in rows:
            kind = row.get("data-row")
            cells = {cell.get("data-column"): csv_text(cell_text(cell)) for cell in row.iter("td")
                     if cell.get("data-column") is not None}
            for k in range(at, len(page.csv_rows)):
                wanted = page.csv_rows[k]
                if wanted["row"] == kind and all(wanted.get(c) == v for c, v in cells.items()):
                    at = k + 1
                    matched.append(k)
                    break
            else:
                faults.append("%s: table \"%s\": row %s %s is no row of the CSV after row %d"
                              % (page.name, caption, kind, cells, at))
                return
        of_kinds = [k for k, r in enumerate(page.csv_rows) if r["row"] in kinds]
        if "every" in caption:
            # Every n-th year, and the last one always.
            if matched and matched[-1] != of_kinds[-1]:
                faults.append("%s: table \"%s\" does not end with the CSV's last row" % (page.name, caption))
        elif len(matched) != len(of_kinds):
            faults.append("%s: table \"%s\" shows %d rows of the CSV's %d" % (page.name, caption, len(matched),
                                                                            len(of_kinds)))


def money(text):
    return float(csv_text(text))


def check_paid_in_year(page, document, faults):
    """The amounts paid in each year are the differences of the sums to date."""
    schedule = [row for row in document.iter("tr") if row.get("data-row") in ("subtotal", "total")]
    paid = [row for row in document.iter("tr") if row.get("data-row") == "paid_in_year"]
    if not paid:
        return
    if len(paid) != len(schedule):
        faults.append("%s: %d years paid against %d years of the schedule" % (page.name, len(paid), len(schedule)))
        return
    before = [0.0, 0.0]
    for year, sums in zip(paid, schedule):
        amounts = [money(cell_text(cell)) for cell in list(year.iter("td"))[1:3]]
        to_date = [money(cell_text(cell)) for cell in list(sums.iter("td"))[2:4]]
        for amount, now, then in zip(amounts, to_date, before):
            if abs(amount - (now - then)) > 0.0101:
                faults.append("%s: year %s: %.2f paid, but the sums to date differ by %.2f"
                              % (page.name, cell_text(list(year.iter("td"))[0]), amount, now - then))
        before = to_date


def check_page(page, faults):
    text = page.text()
    for word in FORBIDDEN:
        if word in text.lower():
            faults.append("%s: holds %s" % (page.name, word))
    if not text.startswith("<!DOCTYPE html>"):
        faults.append("%s: no HTML5 doctype" % page.name)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        document = parser.parse(text)
    except html5lib.html5parser.ParseError as error:
        faults.append("%s: not valid HTML5: %s %s" % (page.name, error, parser.errors[-1:]))
        return
    if not document.get("lang"):
        faults.append("%s: no lang" % page.name)
    title = document.find("head/title")
    if title is None or not cell_text(title).strip():
        faults.append("%s: no title" % page.name)
    for tag in ("img", "link", "iframe", "object", "embed", "script"):
        if document.find(".//" + tag) is not None:
            faults.append("%s: holds <%s>" % (page.name, tag))
    svgs = [element for element in document.iter() if local(element) == "svg"]
    if not svgs and page.csv_rows and "No Records" not in text:
        faults.append("%s: no chart" % page.name)
    for svg in svgs:
        children = list(svg)
        if not children or local(children[0]) != "title" or not cell_text(children[0]).strip():
            faults.append("%s: an <svg> without a <title> first" % page.name)
        descs = [child for child in children if local(child) == "desc"]
        if not descs or not cell_text(descs[0]).strip():
            faults.append("%s: an <svg> without a <desc>" % page.name)
    # A table beside every chart: the figure's next sibling holds it.
    for parent in document.iter():
        siblings = list(parent)
        for k, element in enumerate(siblings):
            if element.tag == "figure" and any(local(child) == "svg" for child in element):
                following = siblings[k + 1] if k + 1 < len(siblings) else None
                if following is None or following.find(".//table") is None:
                    faults.append("%s: a chart with no table beside it" % page.name)
    if document.find(".//style") is None or "@media print" not in text or "max-width: 40rem" not in text:
        faults.append("%s: no print style or phone layout" % page.name)
    check_tables(page, document, faults)
    check_paid_in_year(page, document, faults)


def main():
    fundbook, finplan, samples = (os.path.abspath(path) for path in sys.argv[1:4])
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        pages = make_pages(fundbook, finplan, samples, folder)
        for page in pages:
            check_page(page, faults)
        sizes = {page.name: os.path.getsize(page.path) for page in pages}
        for name, size in sizes.items():
            if size > LARGEST_PAGE:
                faults.append("%s: %d bytes, more than %d" % (name, size, LARGEST_PAGE))
        # The edge cases say what they are; the pages name figures and columns as the screens do.
        checks = [
            ("report_one_fund_one_record", "One point only"),
            ("report_price_history_and_a_sale", "<tr data-row=\"gain_sale\"><td data-column=\"date\">2025-06-02</td>"),
            ("report_price_history_and_a_sale", "<tr data-row=\"return_total\" class=\"total\"><td>Portfolio</td>"),
            ("report_price_history_and_a_sale", "<td data-column=\"price_date\">2025-06-30</td>"),
            ("loan_one_month", "One point only"),
            ("networth_assets_only", "<td>Total Liabilities</td><td data-column=\"value\" class=\"figure\">$0.00"),
            ("loan_million_months", "every 1000th year"),
            ("savings", "<td>Starting Amount Invested or Lump Sum</td><td data-column=\"input\">start</td>"),
            ("savings", "<th scope=\"col\" class=\"figure\">Annual Investment</th>"),
            ("retirement", "<th scope=\"col\" class=\"figure\">Annual Income</th>"),
            ("mortgage", "<td>Compounding</td><td data-column=\"input\">compounding</td><td data-column=\"input_value\" class=\"figure\">canadian"),
        ]
        for name, wanted in checks:
            if wanted not in next(p for p in pages if p.name == name).text():
                faults.append("%s: does not say \"%s\"" % (name, wanted))
        print("pages: " + ", ".join("%s %d bytes" % item for item in sizes.items()))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
