"""The HTML pages of both programs, made for the page tests: one or more per command
that gives one, the edge cases among them, each with the same command's CSV."""

import csv
import io
import os
import subprocess

FUNDBOOK_PRICES = "fund,price\nBalanced Income Fund,11.45\nCanadian Equity Fund,28.15\n" \
                  "Global Growth Fund,14.60\nMoney Market Fund,10.00\n"

# The largest a page may be, whatever the term: long tables are shown every n-th year.
LARGEST_PAGE = 200_000


class Page:
    def __init__(self, name, program, arguments, path, csv_text):
        self.name = name
        self.program = program
        self.arguments = arguments
        self.path = path
        self.csv_rows = list(csv.DictReader(io.StringIO(csv_text, newline="")))

    def text(self):
        with open(self.path, encoding="utf-8") as page:
            return page.read()


def run(program, arguments, folder):
    done = subprocess.run([program] + arguments, cwd=folder, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("%s %s: status %d: %s" % (os.path.basename(program), " ".join(arguments),
                                                       done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8")


def assets_only(sample):
    """The sample statement with its liabilities taken out."""
    lines = sample.split(b"\r\n")
    counts = lines[0].split(b",")
    out = [counts[0] + b",0"]
    for line in lines[1:]:
        if not line.startswith(b'"'):
            out.append(line)
            continue
        fields = next(csv.reader([line.decode("latin-1")]))
        out.append(('"%s","",%s,0' % (fields[0], fields[2])).encode("latin-1"))
    return b"\r\n".join(out)


def make_pages(fundbook, finplan, samples, folder):
    """Every page, written into `folder`; the inputs are made there too."""
    with open(os.path.join(samples, "SAMPLE.FLD"), "rb") as source, \
            open(os.path.join(folder, "SAMPLE.FLD"), "wb") as copy:
        copy.write(source.read())
    with open(os.path.join(samples, "SAMPLE.BAL"), "rb") as source:
        sample_bal = source.read()
    with open(os.path.join(folder, "SAMPLE.BAL"), "wb") as copy:
        copy.write(sample_bal)
    with open(os.path.join(folder, "ASSETS.BAL"), "wb") as copy:
        copy.write(assets_only(sample_bal))
    with open(os.path.join(folder, "PRICES.CSV"), "w") as prices:
        prices.write(FUNDBOOK_PRICES)
    with open(os.path.join(folder, "ONEPRICE.CSV"), "w") as prices:
        prices.write("fund,price\nOnly Fund,12.50\n")
    run(fundbook, ["add-fund", "ONE.FLD", "--name", "Only Fund"], folder)
    run(fundbook, ["add", "ONE.FLD", "--fund", "1", "--type", "B", "--date", "24 03 15", "--price", "10",
                   "--shares", "5"], folder)

    # Two funds with a price history beside them, a sale and a dividend in the report's year.
    for name in ("Alpha", "Beta"):
        run(fundbook, ["add-fund", "HIST.FLD", "--name", name], folder)
    for fund, kind, date, figures in (("Alpha", "B", "24 01 02", ["--price", "10", "--shares", "100"]),
                                      ("Beta", "B", "24 03 01", ["--price", "50", "--shares", "20"]),
                                      ("Alpha", "D", "25 03 01", ["--dividends", "12.50"]),
                                      ("Beta", "S", "25 06 02", ["--price", "60", "--shares", "10", "--fees", "5"])):
        run(fundbook, ["add", "HIST.FLD", "--fund", fund, "--type", kind, "--date", date] + figures, folder)
    for fund, price, date in (("Alpha", "11", "2024-07-01"), ("Beta", "52", "2024-12-31"),
                              ("Alpha", "9.50", "2025-06-30"), ("Beta", "55", "2025-06-30")):
        run(fundbook, ["price", "HIST.FLD", "--fund", fund, "--price", price, "--date", date], folder)

    made = [
        ("report", fundbook, ["report", "SAMPLE.FLD", "--prices", "PRICES.CSV"]),
        ("report_on_a_day", fundbook, ["report", "SAMPLE.FLD", "--prices", "PRICES.CSV", "--date", "2023-06-30"]),
        ("report_one_fund_one_record", fundbook, ["report", "ONE.FLD", "--prices", "ONEPRICE.CSV"]),
        ("report_price_history_and_a_sale", fundbook, ["report", "HIST.FLD", "--date", "2025-06-30"]),
        ("mortgage", finplan, ["mortgage", "--principal", "100000", "--rate", "10", "--years", "25"]),
        ("mortgage_american", finplan, ["mortgage", "--principal", "100000", "--rate", "10", "--years", "25",
                                        "--american"]),
        ("mortgage_plan", finplan, ["mortgage", "--principal", "300000", "--rate", "4", "--years", "25",
                                    "--frequency", "accelerated-bi-weekly", "--start", "2027-03-01",
                                    "--lump-sum", "5000", "--lump-month", "6", "--term", "5", "--renew-rate", "6.5"]),
        ("mortgage_plan_one_payment", finplan, ["mortgage", "--principal", "1000", "--rate", "5", "--years", "1",
                                                "--lump-sum", "5000", "--lump-month", "1"]),
        ("loan", finplan, ["loan", "--principal", "5000", "--rate", "9", "--months", "30"]),
        ("loan_one_month", finplan, ["loan", "--principal", "1000", "--rate", "12", "--months", "1"]),
        ("loan_million_months", finplan, ["loan", "--principal", "10000", "--rate", "12", "--months", "1000000"]),
        ("savings", finplan, ["savings", "--start", "1000", "--annual", "1000", "--rate", "20", "--years", "30"]),
        ("savings_inflation", finplan, ["savings", "--start", "1000", "--annual", "0", "--rate", "5", "--years",
                                        "10", "--inflation", "-5"]),
        ("growth", finplan, ["growth", "--cost", "5000", "--value", "3000", "--years", "4"]),
        ("capital", finplan, ["capital", "--capital", "10000", "--years", "12", "--rate", "5"]),
        ("retirement", finplan, ["retirement", "--start", "100000", "--rate", "8", "--withdraw", "10", "--years",
                                 "40"]),
        ("networth", finplan, ["networth", "SAMPLE.BAL"]),
        ("networth_assets_only", finplan, ["networth", "ASSETS.BAL"]),
    ]
    pages = []
    for number, (name, program, arguments) in enumerate(made):
        path = os.path.join(folder, name + ".html")
        # Half the pages go through -o, half through standard output.
        if number % 2 == 0:
            run(program, arguments + ["--html", "-o", path], folder)
        else:
            with open(path, "w", encoding="utf-8") as page:
                page.write(run(program, arguments + ["--html"], folder))
        pages.append(Page(name, program, arguments, path, run(program, arguments + ["--csv"], folder)))
    return pages
