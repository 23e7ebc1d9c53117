15,6
"CASH","Mortgage on Home",0,198400
"Chequing Account","Car Loan",2450,6300
"Savings Account","SUB TOTAL",8200,0
"SUB TOTAL","Credit Card Balance",0,850
"INVESTMENTS","Income Tax Owing",0,1200
"Mutual Funds (SAMPLE.FLD)","SUB TOTAL",23716,0
"Retirement Savings Plan","",41300,0
"Company Pension Plan","",36900,0
"Life Insurance Cash Value","",4150,0
"SUB TOTAL","",0,0
"PERSONAL PROPERTY","",0,0
"Home","",325000,0
"Car","",14500,0
"Furniture and Contents","",12000,0
"SUB TOTAL","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
"","",0,0
